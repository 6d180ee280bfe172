#pragma once

#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/vector.h"

// The one interpolation rule of tweening, key sampling and transitions, from a (f = 0)
// toward b (f = 1). Rotations take the shorter arc (b is negated when a . b < 0) and
// fall back to linear weights when the two are nearly equal; the result is not
// normalised, the entity setters do that when they store it.
Quat interpolateRotation(const Quat& a, const Quat& b, float f);
// Positions and scales: a + f * (b - a).
Vector interpolateLinear(const Vector& a, const Vector& b, float f);
