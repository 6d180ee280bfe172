/*
 * Quaternion sums, scaling and products, plus the i and k rotation axes worked out directly from
 * the four components.
 */
#include "scene3d/geometry/quat.h"

#include <cmath>

Quat Quat::operator+(const Quat& other) const {
    return {w + other.w, x + other.x, y + other.y, z + other.z};
}

Quat Quat::operator/(float divisor) const {
    return {w / divisor, x / divisor, y / divisor, z / divisor};
}

// The cross term is b x a, so the result is the Hamilton product other * this.
Quat Quat::operator*(const Quat& other) const {
    const Vector a = vectorPart();
    const Vector b = other.vectorPart();
    return {w * other.w - a.dot(b), b * w + a * other.w + b.cross(a)};
}

float Quat::dot(const Quat& other) const {
    return w * other.w + x * other.x + y * other.y + z * other.z;
}

Quat Quat::normalized() const { return *this / std::sqrt(dot(*this)); }

Vector Quat::iAxis() const {
    return {1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)};
}

// For a quarter turn of yaw, (0.707, 0, 0.707, 0), this gives k = (-1, 0, 0) and iAxis gives (0,
// 0, 1).
Vector Quat::kAxis() const {
    return {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)};
}
