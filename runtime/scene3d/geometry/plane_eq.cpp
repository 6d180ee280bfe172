/*
 * Builds a plane from three points and finds where a ray's line crosses it.
 */
#include "scene3d/geometry/plane_eq.h"

PlaneEq::PlaneEq(const Vector& p0, const Vector& p1, const Vector& p2)
    : n((p1 - p0).cross(p2 - p0).normalized()), d(-n.dot(p0)) {}

Vector PlaneEq::intersect(const Ray& ray) const {
    const float t = distance(ray.origin) / n.dot(ray.direction);
    return ray.origin - ray.direction * t;
}
