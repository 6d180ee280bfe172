#pragma once

#include "scene3d/geometry/ray.h"
#include "scene3d/geometry/vector.h"

// The plane of the points p with n . p + d = 0.
struct PlaneEq {
    Vector n;
    float d = 0;

    PlaneEq() = default;
    PlaneEq(const Vector& n, float d) : n(n), d(d) {}
    // Through three points, facing where (p1 - p0) x (p2 - p0) points.
    PlaneEq(const Vector& p0, const Vector& p1, const Vector& p2);

    float distance(const Vector& p) const { return n.dot(p) + d; }
    // The point of the plane nearest to p.
    Vector nearest(const Vector& p) const { return p - n * distance(p); }
    // Where the line of the ray meets the plane; a ray parallel to it gives non-finite values.
    Vector intersect(const Ray& ray) const;
};
