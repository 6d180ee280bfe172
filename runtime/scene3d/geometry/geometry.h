#pragma once

// The value types of the 3D engine and the rotation convention they share. All
// arithmetic is in 32-bit floats; none of these types owns memory or has virtual
// operations, and every result is returned by value.
#include "scene3d/geometry/box.h"
#include "scene3d/geometry/interpolation.h"
#include "scene3d/geometry/matrix.h"
#include "scene3d/geometry/matrix_to_quat.h"
#include "scene3d/geometry/plane_eq.h"
#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/ray.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene3d/geometry/rotation_matrices.h"
#include "scene3d/geometry/transform.h"
#include "scene3d/geometry/vector.h"
