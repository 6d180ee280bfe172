#include "scene3d/collision/collision.h"
#include "scene3d/collision/face_sides.h"

#include <cmath>

// The comparisons below are written as what a hit must satisfy, so that a NaN (from a
// triangle or box face without area, an edge without length or a sphere of radius 0
// met dead centre) fails them and never becomes a hit.

bool CollisionInfo::update(const Ray& ray, float t, const Vector& n) {
    const float facing = n.dot(ray.direction);
    if (!(t <= time && facing < 0 && -t * facing >= -0.001f)) return false;
    time = t;
    normal = n;
    surface = nullptr;
    triangle = noTriangle;
    return true;
}

bool CollisionInfo::sphereCollide(const Ray& ray, float radius, const Vector& centre,
                                  float sphereRadius) {
    const Vector& direction = ray.direction;
    const Vector s = ray.origin - centre;
    const float a = direction.dot(direction);
    if (!(a > 0)) return false;
    const float b = 2 * direction.dot(s);
    const float reach = radius + sphereRadius;
    const float disc = b * b - 4 * a * (s.dot(s) - reach * reach);
    if (!(disc >= 0)) return false;
    const float t = (-b - std::sqrt(disc)) / (2 * a);
    return update(ray, t, (s + direction * t).normalized());
}

bool CollisionInfo::triangleCollide(const Ray& ray, float radius, const Vector& v0,
                                    const Vector& v1, const Vector& v2) {
    const Vector n = (v1 - v0).cross(v2 - v0).normalized();
    const float facing = n.dot(ray.direction);
    if (!(facing < 0)) return false;
    // The face plane pushed out by the radius: no edge or corner is met before it.
    const float d = -n.dot(v0) - radius;
    const float t = -(n.dot(ray.origin) + d) / facing;
    if (t > time) return false;

    const PlaneEq sides[3] = {sidePlane(v0, v1, n), sidePlane(v1, v2, n), sidePlane(v2, v0, n)};
    if (onOrInside(sides, ray.at(t))) return update(ray, t, n);
    if (radius <= 0) return false;

    bool hit = false;
    if (edgeCollide(v2, v0, n, sides[2].n, ray, radius)) hit = true;
    if (edgeCollide(v0, v1, n, sides[0].n, ray, radius)) hit = true;
    if (edgeCollide(v1, v2, n, sides[1].n, ray, radius)) hit = true;
    return hit;
}

bool CollisionInfo::edgeCollide(const Vector& a, const Vector& b, const Vector& faceNormal,
                                const Vector& sideNormal, const Ray& ray, float radius) {
    const Vector edge = b - a;
    const float length = edge.length();
    if (!(length > 0)) return false;
    const Vector along = edge / length;

    // In the edge's frame: x across the face (the side normal), y along the edge, z out
    // of the face.
    const Vector start = ray.origin - a;
    const Vector p(start.dot(sideNormal), start.dot(along), start.dot(faceNormal));
    const Vector q(ray.direction.dot(sideNormal), ray.direction.dot(along),
                   ray.direction.dot(faceNormal));

    // The cylinder about the edge; a sweep along the edge never meets it.
    float a2 = q.x * q.x + q.z * q.z;
    if (!(a2 > 0)) return false;
    float b2 = 2 * (q.x * p.x + q.z * p.z);
    float disc = b2 * b2 - 4 * a2 * (p.x * p.x + p.z * p.z - radius * radius);
    if (!(disc >= 0)) return false;
    float t = (-b2 - std::sqrt(disc)) / (2 * a2);
    if (t > time) return false;

    const float h = p.y + q.y * t;
    if (h > length) return false;
    Vector nearest(0, h, 0);
    if (h < 0) {
        // Before the edge's start: the sphere about the corner a.
        a2 = q.dot(q);
        b2 = 2 * q.dot(p);
        disc = b2 * b2 - 4 * a2 * (p.dot(p) - radius * radius);
        if (!(disc >= 0)) return false;
        t = (-b2 - std::sqrt(disc)) / (2 * a2);
        if (t > time) return false;
        nearest.clear();
    }
    const Vector local = p + q * t - nearest;
    const Vector n = sideNormal * local.x + along * local.y + faceNormal * local.z;
    return update(ray, t, n.normalized());
}

bool CollisionInfo::boxCollide(const Ray& ray, float radius, const Box& box) {
    // The corners of each face, ordered so that (c1 - c0) x (c2 - c0) points out of the box.
    static const int faces[6][4] = {
        {2, 3, 1, 0}, // z minimum
        {3, 7, 5, 1}, // x maximum
        {7, 6, 4, 5}, // z maximum
        {6, 2, 0, 4}, // x minimum
        {6, 7, 3, 2}, // y maximum
        {0, 1, 5, 4}, // y minimum
    };
    bool hit = false;
    for (const int(&face)[4] : faces) {
        const Vector c[4] = {box.corner(face[0]), box.corner(face[1]), box.corner(face[2]),
                             box.corner(face[3])};
        const Vector n = (c[1] - c[0]).cross(c[2] - c[0]).normalized();
        const float facing = n.dot(ray.direction);
        if (!(facing < 0)) continue;
        const float d = -n.dot(c[0]) - radius;
        const float t = -(n.dot(ray.origin) + d) / facing;
        // The sphere enters the box no earlier than any front face's pushed plane, so a
        // face beyond the best time rules out the rest of the box; a hit that an earlier
        // face made stands.
        if (t > time) return hit;

        const PlaneEq sides[4] = {sidePlane(c[0], c[1], n), sidePlane(c[1], c[2], n),
                                  sidePlane(c[2], c[3], n), sidePlane(c[3], c[0], n)};
        if (onOrInside(sides, ray.at(t))) {
            if (update(ray, t, n)) hit = true;
            continue;
        }
        if (radius <= 0) continue;
        if (edgeCollide(c[3], c[0], n, sides[3].n, ray, radius)) hit = true;
        if (edgeCollide(c[2], c[3], n, sides[2].n, ray, radius)) hit = true;
        if (edgeCollide(c[1], c[2], n, sides[1].n, ray, radius)) hit = true;
        if (edgeCollide(c[0], c[1], n, sides[0].n, ray, radius)) hit = true;
    }
    return hit;
}
