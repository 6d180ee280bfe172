#include "scene3d/geometry/matrix_to_quat.h"

#include <cmath>

Quat matrixToQuat(const Matrix& m) {
    const Vector k = m.k.normalized();
    const Vector i = m.j.cross(k).normalized();
    const Vector j = k.cross(i);
    const float trace = i.x + j.y + k.z;
    // Each branch solves first for a component that is at least about one half and
    // divides by it, so none divides by a tiny number.
    if (trace > 1e-6f) {
        const float s = 2 * std::sqrt(trace + 1);
        return {s / 4, (k.y - j.z) / s, (i.z - k.x) / s, (j.x - i.y) / s};
    }
    if (i.x > j.y && i.x > k.z) {
        const float s = 2 * std::sqrt(1 + i.x - j.y - k.z);
        return {(k.y - j.z) / s, s / 4, (i.y + j.x) / s, (k.x + i.z) / s};
    }
    if (j.y > k.z) {
        const float s = 2 * std::sqrt(1 + j.y - i.x - k.z);
        return {(i.z - k.x) / s, (i.y + j.x) / s, s / 4, (j.z + k.y) / s};
    }
    const float s = 2 * std::sqrt(1 + k.z - i.x - j.y);
    return {(j.x - i.y) / s, (k.x + i.z) / s, (j.z + k.y) / s, s / 4};
}
