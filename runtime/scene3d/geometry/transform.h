#pragma once

#include "scene3d/geometry/matrix.h"
#include "scene3d/geometry/vector.h"

// A matrix followed by a position: points are carried as matrix * p + position,
// directions by the matrix alone. In an entity's Transform the matrix is rotation times
// scale (its i, j, k are the rotated axes times the scale's x, y, z).
struct Transform {
    Matrix matrix;
    Vector position;

    Transform() = default;
    Transform(const Matrix& matrix, const Vector& position) : matrix(matrix), position(position) {}

    Vector transformPoint(const Vector& p) const { return matrix.transformVector(p) + position; }
    Transform operator*(const Transform& other) const;
    Transform inverse() const;
};
