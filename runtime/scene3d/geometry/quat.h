#pragma once

#include "scene3d/geometry/vector.h"

// A rotation as a quaternion, stored w, x, y, z; (1, 0, 0, 0) is no rotation.
// The product is ordered like the rotation matrices: the Matrix of a * b is
// Matrix(a) * Matrix(b), so a * b rotates by b first and then by a.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    Quat() = default;
    Quat(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}
    Quat(float w, const Vector& v) : w(w), x(v.x), y(v.y), z(v.z) {}

    Vector vectorPart() const { return {x, y, z}; }

    Quat operator+(const Quat& other) const;
    Quat operator-() const { return {-w, -x, -y, -z}; }
    Quat operator*(float scale) const { return {w * scale, x * scale, y * scale, z * scale}; }
    Quat operator/(float divisor) const;
    Quat operator*(const Quat& other) const;
    float dot(const Quat& other) const;
    Quat conjugate() const { return {w, -x, -y, -z}; }
    // A zero quaternion normalises to NaNs.
    Quat normalized() const;

    // The i and k axes of Matrix(*this), without building the whole Matrix.
    Vector iAxis() const;
    Vector kAxis() const;
};
