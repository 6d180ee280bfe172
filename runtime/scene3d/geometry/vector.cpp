#include "scene3d/geometry/vector.h"

#include <cmath>

namespace {

const float tolerance = 1e-6f;

bool near(float a, float b) { return std::fabs(a - b) <= tolerance; }

} // namespace

Vector& Vector::operator*=(float scale) {
    x *= scale;
    y *= scale;
    z *= scale;
    return *this;
}

Vector Vector::cross(const Vector& other) const {
    return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
}

float Vector::length() const { return std::sqrt(dot(*this)); }

void Vector::normalize() { *this = normalized(); }

Vector Vector::normalized() const {
    const float l = length();
    return {x / l, y / l, z / l};
}

bool Vector::operator==(const Vector& other) const {
    return near(x, other.x) && near(y, other.y) && near(z, other.z);
}

bool Vector::lessThan(const Vector& other) const {
    if (!near(x, other.x)) return x < other.x;
    if (!near(y, other.y)) return y < other.y;
    if (!near(z, other.z)) return z < other.z;
    return false;
}
