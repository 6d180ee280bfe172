#pragma once

#include "scene3d/geometry/vector.h"

// A line from origin along direction; the direction is not normalised, so time 1 is
// the end of a sweep.
struct Ray {
    Vector origin;
    Vector direction;

    Ray() = default;
    Ray(const Vector& origin, const Vector& direction) : origin(origin), direction(direction) {}

    Vector at(float time) const { return origin + direction * time; }
};
