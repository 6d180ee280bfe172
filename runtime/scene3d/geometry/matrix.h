#pragma once

#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/vector.h"

// A 3x3 matrix as the images i, j, k of the x, y and z axes: applied to v it gives
// v.x * i + v.y * j + v.z * k. The identity by default. Products and inverses are
// returned by value.
struct Matrix {
    Vector i{1, 0, 0}, j{0, 1, 0}, k{0, 0, 1};

    Matrix() = default;
    Matrix(const Vector& i, const Vector& j, const Vector& k) : i(i), j(j), k(k) {}
    // The rotation of q; q need not be unit length (a tweened rotation is not).
    explicit Matrix(const Quat& q);

    Vector transformVector(const Vector& v) const { return i * v.x + j * v.y + k * v.z; }
    // (a * b) applied to v is a applied to (b applied to v).
    Matrix operator*(const Matrix& other) const;
    // A singular matrix inverts to infinities or NaNs, which are passed on.
    Matrix inverse() const;
    float determinant() const { return i.dot(j.cross(k)); }
    // The determinant times the transposed inverse: what carries surface normals.
    Matrix cofactor() const { return {j.cross(k), k.cross(i), i.cross(j)}; }
    Matrix transpose() const;
};
