/*
 * Models a view volume as nine points and the six planes derived from them, and tests point sets
 * against those planes. Both constructors fill the points first and then call makePlanes, because
 * every plane is computed from the current points and is stale until that call. cullBox feeds a
 * box's eight corners to cull, which reports whether any part of the set may lie inside.
 */
#include "scene3d/render/frustum.h"

Frustum::Frustum(float nearZ, float farZ, float width, float height) {
    const float halfWidth = width / 2, halfHeight = height / 2;
    points[0] = {-halfWidth, halfHeight, nearZ};
    points[1] = {halfWidth, halfHeight, nearZ};
    points[2] = {halfWidth, -halfHeight, nearZ};
    points[3] = {-halfWidth, -halfHeight, nearZ};
    // Each far corner is its near corner scaled from the origin. For example, nearZ 1, farZ 100
    // and width 2 turn the near corner (-1, 1, 1) into the far corner (-100, 100, 100).
    const float scale = farZ / nearZ;
    for (int corner = 0; corner < 4; ++corner) points[corner + 4] = points[corner] * scale;
    makePlanes();
}

Frustum::Frustum(const Frustum& other, const Transform& tform) {
    for (int point = 0; point < pointCount; ++point)
        points[point] = tform.transformPoint(other.points[point]);
    makePlanes();
}

namespace {

PlaneEq planeThrough(const Vector& a, const Vector& b, const Vector& origin) {
    const Vector normal = a.cross(b).normalized();
    return {normal, -normal.dot(origin)};
}

} // namespace

void Frustum::makePlanes() {
    const Vector* p = points;
    // Each side plane passes through the eye and two far corners.
    planes[top] = planeThrough(p[5] - p[8], p[4] - p[8], p[8]);
    planes[left] = planeThrough(p[4] - p[8], p[7] - p[8], p[8]);
    planes[bottom] = planeThrough(p[7] - p[8], p[6] - p[8], p[8]);
    planes[right] = planeThrough(p[6] - p[8], p[5] - p[8], p[8]);
    planes[nearPlane] = planeThrough(p[0] - p[1], p[3] - p[1], p[1]);
    planes[farPlane] = planeThrough(p[5] - p[4], p[6] - p[4], p[4]);
    // A positive distance puts the eye on the near plane's inner side, which happens when the
    // points are mirrored. Negating normal and offset turns every plane the other way.
    if (planes[nearPlane].distance(p[eye]) > 0)
        for (PlaneEq& plane : planes) plane = {plane.n.negate(), -plane.d};
}

bool Frustum::cull(const Vector* tested, int count) const {
    for (const PlaneEq& plane : planes) {
        bool allOutside = true;
        // The scan stops at the first point on or in front of this plane, because the set then
        // cannot be rejected by it.
        for (int point = 0; point < count && allOutside; ++point)
            allOutside = plane.distance(tested[point]) < 0;
        if (allOutside) return false;
    }
    return true;
}

bool Frustum::cullBox(const Box& box) const {
    Vector corners[8];
    for (int corner = 0; corner < 8; ++corner) corners[corner] = box.corner(corner);
    return cull(corners, 8);
}
