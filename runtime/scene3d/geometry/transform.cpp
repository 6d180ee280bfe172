/*
 * Composes transforms so that a * b carries a point by b and then by a, and inverts one.
 */
#include "scene3d/geometry/transform.h"

Transform Transform::operator*(const Transform& other) const {
    return {matrix * other.matrix, transformPoint(other.position)};
}

Transform Transform::inverse() const {
    const Matrix inverted = matrix.inverse();
    return {inverted, inverted.transformVector(position.negate())};
}
