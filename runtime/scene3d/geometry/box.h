#pragma once

#include "scene3d/geometry/vector.h"

// An axis-aligned box by its minimum and maximum corners. The empty box is inside out
// (minimum 1e7, maximum -1e7) so that the first point added sets both corners.
struct Box {
    Vector minimum{10000000, 10000000, 10000000};
    Vector maximum{-10000000, -10000000, -10000000};

    Box() = default;
    Box(const Vector& minimum, const Vector& maximum) : minimum(minimum), maximum(maximum) {}

    // Grows the box to hold p. A coordinate that is not a number is skipped, so a box
    // whose points were all not numbers on some axis stays empty.
    void update(const Vector& p);
    // Whether the box holds no point: a minimum above its maximum (or not a number) on
    // some axis. An empty box overlaps nothing.
    bool isEmpty() const;
    // Corner 0..7: bits 0, 1, 2 of the index choose the maximum x, y, z.
    Vector corner(int index) const;
    // Boxes that touch overlap.
    bool overlaps(const Box& other) const;
};
