#pragma once

#include "scene3d/geometry/matrix.h"

// The rotations about one axis by an angle in radians, as Matrix values; the same
// convention as rotationQuat, so yawMatrix(y) * pitchMatrix(p) * rollMatrix(r) is
// Matrix(rotationQuat(p, y, r)).
Matrix pitchMatrix(float angle);
Matrix yawMatrix(float angle);
Matrix rollMatrix(float angle);
