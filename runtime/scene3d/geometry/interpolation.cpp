/*
 * Blends rotations by spherical interpolation along the shorter arc and vectors by straight-line
 * interpolation.
 */
#include "scene3d/geometry/interpolation.h"

#include <cmath>

Quat interpolateRotation(const Quat& a, const Quat& b, float f) {
    Quat target = b;
    float cosine = a.dot(b);
    if (cosine < 0) {
        target = -b;
        cosine = -cosine;
    }
    float weightA = 1 - f, weightB = f;
    // Near cosine 1 the sine is almost 0 and would make the weights blow up, so the linear weights
    // stay.
    if (cosine < 0.999999f) {
        const float theta = std::acos(cosine);
        const float sine = std::sin(theta);
        weightA = std::sin((1 - f) * theta) / sine;
        weightB = std::sin(f * theta) / sine;
    }
    return a * weightA + target * weightB;
}

Vector interpolateLinear(const Vector& a, const Vector& b, float f) { return a + (b - a) * f; }
