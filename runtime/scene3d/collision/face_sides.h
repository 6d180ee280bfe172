#pragma once

#include "scene3d/geometry/plane_eq.h"
#include "scene3d/geometry/vector.h"

#include <cstddef>

// The plane through the edge from corner to next, perpendicular to the face of unit
// normal faceNormal and facing into the face.
inline PlaneEq sidePlane(const Vector& corner, const Vector& next, const Vector& faceNormal) {
    return PlaneEq(corner + faceNormal, next, corner);
}

// A point of the face's plane is on or inside the face when it is on or in front of every
// side plane. Written as what must hold, so that a NaN is never inside.
template <std::size_t count> bool onOrInside(const PlaneEq (&sides)[count], const Vector& p) {
    for (const PlaneEq& side : sides)
        if (!(side.distance(p) >= 0)) return false;
    return true;
}
