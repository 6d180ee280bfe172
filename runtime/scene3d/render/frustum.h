#pragma once

#include "scene3d/geometry/box.h"
#include "scene3d/geometry/plane_eq.h"
#include "scene3d/geometry/transform.h"
#include "scene3d/geometry/vector.h"

// A view volume: six planes facing inwards and the nine points they are made from.
struct Frustum {
    enum PlaneIndex { top, left, bottom, right, nearPlane, farPlane };
    // 0 to 3 the near corners (top left, top right, bottom right, bottom left), 4 to 7
    // the far corners in the same order, 8 the eye.
    enum { pointCount = 9, eye = 8 };

    PlaneEq planes[6];
    Vector points[pointCount];

    // All zero.
    Frustum() = default;
    // The volume of a camera at the origin looking along +z, width by height at the near
    // plane.
    Frustum(float nearZ, float farZ, float width, float height);
    // The other volume carried by the Transform.
    Frustum(const Frustum& other, const Transform& tform);

    // From the points; the eye always ends up outside the near plane, so a mirrored set of
    // points makes the same inward-facing planes.
    void makePlanes();
    // False only when all points lie behind one plane; a point on a plane is inside.
    bool cull(const Vector* points, int count) const;
    bool cullBox(const Box& box) const;
};
