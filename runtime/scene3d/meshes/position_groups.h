#pragma once

#include "scene3d/geometry/vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Groups positions as smoothing needs them: a position joins the earliest group whose
// first position it equals within Vector's tolerance (1e-6 a component), or one with the
// very same bits (infinities included); otherwise it starts a group of its own. Groups
// are numbered from 0 in the order they start.
//
// Positions are found through a hash of cells 2^-16 wide a side, so that a position is
// compared only with the groups in the cells its tolerance reaches (one, sometimes two,
// an axis) and never through a tree of tolerant comparisons, which cost a great deal
// under emulation. Components of 8191 and more are keyed by their bits: floats that large
// lie further apart than the tolerance.
class PositionGroups {
public:
    // Room for so many groups before the table grows.
    explicit PositionGroups(size_t expected);

    int groupOf(const Vector& position);
    int count() const { return static_cast<int>(groups_.size()); }

private:
    struct Cell {
        uint32_t key[3];
        int firstGroup; // -1 for a free slot
    };
    struct Group {
        Vector position;
        int next; // the next group of the same cell, -1 at the end
    };

    int findGroup(const Vector& position, const uint32_t (&low)[3],
                  const uint32_t (&high)[3]) const;
    int* cellHead(const uint32_t (&key)[3]);
    const Cell* findCell(const uint32_t (&key)[3]) const;
    void grow();

    std::vector<Cell> cells_;
    size_t usedCells_ = 0;
    std::vector<Group> groups_;
};
