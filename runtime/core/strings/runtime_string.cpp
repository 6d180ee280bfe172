/*
 * Pools the storage of RuntimeString objects and counts the live ones. The class's operator new
 * moves a cell from the free ring to the used ring, and operator delete moves it back. The free
 * ring is refilled with a block of 512 cells whenever it runs empty. The constructors and
 * destructor keep the live count, separate from the cell traffic. resetStringPool detaches
 * whatever is on the used ring at the start of a run, and releaseUsedStrings destroys what remains
 * at the end.
 */
#include "core/strings/runtime_string.h"

#include <new>
#include <utility>

namespace {

constexpr int cellsPerRefill = 512;

// The value comes first, so a cell's address is its string's address.
struct StringCell {
    alignas(RuntimeString) unsigned char value[sizeof(RuntimeString)];
    StringCell* next;
    StringCell* prev;
};

// Rings closed through sentinel cells; an empty ring's sentinel points to itself.
// Constant-initialised, so they are ready before any static constructor runs.
StringCell freeRing{{}, &freeRing, &freeRing};
StringCell usedRing{{}, &usedRing, &usedRing};
int activeStrings = 0;

void unlink(StringCell* cell) {
    cell->prev->next = cell->next;
    cell->next->prev = cell->prev;
}

void appendTo(StringCell& ring, StringCell* cell) {
    cell->prev = ring.prev;
    cell->next = &ring;
    ring.prev->next = cell;
    ring.prev = cell;
}

void refillFreeRing() {
    // Nothing here returns the block to the heap; its cells only move between the two rings.
    auto* block = static_cast<StringCell*>(::operator new(sizeof(StringCell) * cellsPerRefill));
    for (int i = 0; i < cellsPerRefill; ++i) appendTo(freeRing, block + i);
}

} // namespace

RuntimeString::RuntimeString() { ++activeStrings; }
RuntimeString::RuntimeString(const char* text) : std::string(text) { ++activeStrings; }
RuntimeString::RuntimeString(std::string text) : std::string(std::move(text)) { ++activeStrings; }
RuntimeString::RuntimeString(const RuntimeString& other) : std::string(other) { ++activeStrings; }
RuntimeString::~RuntimeString() { --activeStrings; }

RuntimeString& RuntimeString::operator=(const RuntimeString& other) {
    std::string::operator=(other);
    return *this;
}

RuntimeString& RuntimeString::operator=(const std::string& text) {
    std::string::operator=(text);
    return *this;
}

void* RuntimeString::operator new(std::size_t) {
    // An empty ring's sentinel is its own next, so the refill must come before the first cell is
    // taken.
    if (freeRing.next == &freeRing) refillFreeRing();
    StringCell* cell = freeRing.next;
    unlink(cell);
    appendTo(usedRing, cell);
    return cell;
}

void RuntimeString::operator delete(void* value) noexcept {
    // A null pointer has no cell to unlink.
    if (!value) return;
    auto* cell = static_cast<StringCell*>(value);
    unlink(cell);
    appendTo(freeRing, cell);
}

int activeStringCount() { return activeStrings; }

void resetStringPool() {
    for (StringCell* cell = usedRing.next; cell != &usedRing;) {
        StringCell* next = cell->next;
        // Each detached cell links to itself, so a later unlink of it rewrites only its own links
        // and leaves both rings intact.
        cell->next = cell->prev = cell;
        cell = next;
    }
    usedRing.next = usedRing.prev = &usedRing;
    activeStrings = 0;
}

void releaseUsedStrings() {
    // Each delete runs the destructor and then operator delete, which unlinks the head cell, so
    // the loop ends once the ring is empty. launder is needed because the object is reached
    // through the cell's byte array.
    while (usedRing.next != &usedRing)
        delete std::launder(reinterpret_cast<RuntimeString*>(usedRing.next->value));
}
