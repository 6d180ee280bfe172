#pragma once

#include "scene3d/geometry/matrix.h"
#include "scene3d/geometry/quat.h"

// The rotation part of m. The axes are made orthonormal first (k kept in direction, i
// made perpendicular to j and k), so scale and slight shear do not disturb the result;
// the scale is the lengths of m's axes, taken by the caller.
Quat matrixToQuat(const Matrix& m);
