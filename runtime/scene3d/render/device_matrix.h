#pragma once

#include "platform/gl3d/device_types.h"
#include "scene3d/geometry/transform.h"

// The device takes row vectors: the axes are its first three rows, the position its last.
inline DeviceMatrix deviceMatrixOf(const Transform& tform) {
    const Matrix& m = tform.matrix;
    const Vector& p = tform.position;
    return {{{m.i.x, m.i.y, m.i.z, 0},
             {m.j.x, m.j.y, m.j.z, 0},
             {m.k.x, m.k.y, m.k.z, 0},
             {p.x, p.y, p.z, 1}}};
}
