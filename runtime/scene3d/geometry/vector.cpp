/*
 * Compares vectors component by component, using an absolute tolerance.
 */
#include "scene3d/geometry/vector.h"

#include <cmath>

namespace {

const float tolerance = 1e-6f;

// A NaN component is never near anything, so it makes vectors unequal.
bool near(float a, float b) { return std::fabs(a - b) <= tolerance; }

} // namespace

bool Vector::operator==(const Vector& other) const {
    return near(x, other.x) && near(y, other.y) && near(z, other.z);
}

bool Vector::lessThan(const Vector& other) const {
    if (!near(x, other.x)) return x < other.x;
    if (!near(y, other.y)) return y < other.y;
    if (!near(z, other.z)) return z < other.z;
    return false;
}
