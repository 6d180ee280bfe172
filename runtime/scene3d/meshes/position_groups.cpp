#include "scene3d/meshes/position_groups.h"

#include <algorithm>
#include <cstring>

namespace {

// Components below 8191 in size are put in cells 2^-16 wide, reckoned in fixed point
// with 40 fraction bits from the float's bits alone: integer work, which emulation does
// far more cheaply than float work. Floats of 8191 and more lie 2^-11 apart or more, so
// near ones are equal ones: their bits are their key.
constexpr uint32_t magnitudeBits = 0x7FFFFFFF;
constexpr uint32_t smallLimitBits = 0x45FFF800; // 8191
constexpr int fractionBits = 40, cellBits = 24;
// The tolerance in fixed point, doubled for room.
constexpr int64_t reach = static_cast<int64_t>(2e-6 * (int64_t(1) << fractionBits));
// Cell keys lie below 2^30; the bits of a float of 8191 or more in size (NaNs
// included) are 0x45FFF800 or more.
constexpr int64_t keyOffset = int64_t(1) << 29;

uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The value times 2^40, rounded toward zero in the few cases that it is not exact.
int64_t fixedPoint(uint32_t bits) {
    const int exponent = static_cast<int>(bits >> 23 & 0xFF);
    int64_t mantissa = bits & 0x7FFFFF;
    if (exponent > 0) mantissa |= 0x800000;
    // The value is mantissa * 2^(exponent - 150), at least 2^-149 a step.
    const int shift = (exponent > 0 ? exponent : 1) - 150 + fractionBits;
    const int64_t magnitude = shift >= 0 ? mantissa << shift : mantissa >> std::min(-shift, 63);
    return bits >> 31 ? -magnitude : magnitude;
}

uint32_t cellKey(int64_t fixed) { return static_cast<uint32_t>((fixed >> cellBits) + keyOffset); }

// The keys of the cells that hold the positions within reach of the component, and of
// the component's own cell.
void cellsOf(float component, uint32_t& low, uint32_t& high, uint32_t& own) {
    const uint32_t bits = bitsOf(component);
    if ((bits & magnitudeBits) >= smallLimitBits) {
        low = high = own = bits;
        return;
    }
    const int64_t fixed = fixedPoint(bits);
    low = cellKey(fixed - reach);
    high = cellKey(fixed + reach);
    own = cellKey(fixed);
}

size_t hashOf(const uint32_t (&key)[3]) {
    return (key[0] * 0x9E3779B1u) ^ (key[1] * 0x85EBCA77u) ^ (key[2] * 0xC2B2AE3Du);
}

bool sameBits(const Vector& a, const Vector& b) {
    return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) && bitsOf(a.z) == bitsOf(b.z);
}

} // namespace

PositionGroups::PositionGroups(size_t expected) {
    size_t slots = 16;
    while (slots < 2 * expected) slots *= 2;
    cells_.assign(slots, Cell{{0, 0, 0}, -1});
    groups_.reserve(expected);
}

int PositionGroups::groupOf(const Vector& position) {
    uint32_t low[3], high[3], own[3];
    cellsOf(position.x, low[0], high[0], own[0]);
    cellsOf(position.y, low[1], high[1], own[1]);
    cellsOf(position.z, low[2], high[2], own[2]);
    const int found = findGroup(position, low, high);
    if (found >= 0) return found;
    if (2 * (usedCells_ + 1) > cells_.size()) grow();
    int* head = cellHead(own);
    groups_.push_back({position, *head});
    *head = count() - 1;
    return *head;
}

int PositionGroups::findGroup(const Vector& position, const uint32_t (&low)[3],
                              const uint32_t (&high)[3]) const {
    int earliest = -1;
    uint32_t key[3];
    for (key[0] = low[0];; ++key[0]) {
        for (key[1] = low[1];; ++key[1]) {
            for (key[2] = low[2];; ++key[2]) {
                if (const Cell* cell = findCell(key)) {
                    for (int group = cell->firstGroup; group >= 0; group = groups_[group].next) {
                        const Vector& first = groups_[group].position;
                        if ((earliest < 0 || group < earliest) &&
                            (sameBits(first, position) || first == position))
                            earliest = group;
                    }
                }
                if (key[2] == high[2]) break;
            }
            if (key[1] == high[1]) break;
        }
        if (key[0] == high[0]) break;
    }
    return earliest;
}

const PositionGroups::Cell* PositionGroups::findCell(const uint32_t (&key)[3]) const {
    const size_t mask = cells_.size() - 1;
    for (size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
        const Cell& cell = cells_[slot];
        if (cell.firstGroup < 0) return nullptr;
        if (std::memcmp(cell.key, key, sizeof cell.key) == 0) return &cell;
    }
}

// The head of the cell's list of groups, the cell made when new.
int* PositionGroups::cellHead(const uint32_t (&key)[3]) {
    const size_t mask = cells_.size() - 1;
    for (size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
        Cell& cell = cells_[slot];
        if (cell.firstGroup < 0) {
            std::memcpy(cell.key, key, sizeof cell.key);
            ++usedCells_;
            return &cell.firstGroup;
        }
        if (std::memcmp(cell.key, key, sizeof cell.key) == 0) return &cell.firstGroup;
    }
}

void PositionGroups::grow() {
    std::vector<Cell> old(2 * cells_.size(), Cell{{0, 0, 0}, -1});
    old.swap(cells_);
    usedCells_ = 0;
    for (const Cell& cell : old)
        if (cell.firstGroup >= 0) *cellHead(cell.key) = cell.firstGroup;
}
