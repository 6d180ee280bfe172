/*
 * Builds rotation matrices from quaternions and inverts by cofactors over the determinant.
 */
#include "scene3d/geometry/matrix.h"

Matrix::Matrix(const Quat& q) : i(q.iAxis()), k(q.kAxis()) {
    j = {2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z - q.w * q.x)};
}

Matrix Matrix::operator*(const Matrix& other) const {
    return {transformVector(other.i), transformVector(other.j), transformVector(other.k)};
}

Matrix Matrix::inverse() const {
    // The reciprocal is rounded to float once and every cofactor scaled by it.
    const float t = 1.0f / determinant();
    // The inverse is the transposed cofactor matrix times 1 / determinant; example: uniform scale
    // 2 has determinant 8, cofactor scale 4, giving 4 * 0.125 = 0.5.
    const Matrix c = cofactor();
    return {Vector(c.i.x, c.j.x, c.k.x) * t, Vector(c.i.y, c.j.y, c.k.y) * t,
            Vector(c.i.z, c.j.z, c.k.z) * t};
}

Matrix Matrix::transpose() const { return {{i.x, j.x, k.x}, {i.y, j.y, k.y}, {i.z, j.z, k.z}}; }
