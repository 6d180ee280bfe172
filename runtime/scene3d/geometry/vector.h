#pragma once

#include <cmath>

// A point or direction of the 3D engine: three 32-bit floats, (0, 0, 0) by default.
struct Vector {
    float x = 0, y = 0, z = 0;

    Vector() = default;
    Vector(float x, float y, float z) : x(x), y(y), z(z) {}

    void clear() { x = y = z = 0; }

    Vector operator+(const Vector& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vector operator-(const Vector& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Vector operator*(float scale) const { return {x * scale, y * scale, z * scale}; }
    Vector operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    Vector& operator*=(float scale) {
        x *= scale;
        y *= scale;
        z *= scale;
        return *this;
    }
    Vector negate() const { return {-x, -y, -z}; }

    // The arithmetic is written here so that it goes inline into the loops over vertices
    // and triangles: under emulation a call costs far more than the sums.
    float dot(const Vector& other) const { return x * other.x + y * other.y + z * other.z; }
    Vector cross(const Vector& other) const {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }
    float length() const { return std::sqrt(dot(*this)); }
    float distance(const Vector& other) const { return (*this - other).length(); }
    // A zero vector normalises to NaNs; callers that can meet one test first.
    void normalize() { *this = normalized(); }
    Vector normalized() const {
        const float l = length();
        return {x / l, y / l, z / l};
    }

    // Equal and ordered with a tolerance of 1e-6 per component, so that values that went
    // through different rounding still meet: a < b only when the first component that
    // differs by more than the tolerance is smaller in a.
    bool operator==(const Vector& other) const;
    bool operator!=(const Vector& other) const { return !(*this == other); }
    bool lessThan(const Vector& other) const;
};
