/*
 * Converts between angles and quaternions: pitch and yaw are read from the rotated k axis, and
 * roll from the matrix's i and j.
 */
#include "scene3d/geometry/rotation_angles.h"

#include "scene3d/geometry/matrix.h"

#include <cmath>

Quat rotationQuat(float pitch, float yaw, float roll) {
    const Quat y(std::cos(yaw / 2), 0, std::sin(yaw / 2), 0);
    const Quat p(std::cos(-pitch / 2), std::sin(-pitch / 2), 0, 0);
    const Quat r(std::cos(-roll / 2), 0, 0, std::sin(-roll / 2));
    return y * p * r;
}

float quatPitch(const Quat& q) { return vectorPitch(q.kAxis()); }

float quatYaw(const Quat& q) { return vectorYaw(q.kAxis()); }

float quatRoll(const Quat& q) {
    const Matrix m(q);
    return std::atan2(m.i.y, m.j.y);
}

// The second atan2 argument is never negative, so pitch stays within a quarter turn either way;
// (0, -1, 0) gives +pi/2.
float vectorPitch(const Vector& v) { return -std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)); }

float vectorYaw(const Vector& v) { return -std::atan2(v.x, v.z); }
