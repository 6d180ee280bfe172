#pragma once

#include "scene3d/geometry/vector.h"

// True when an edge of b passes through the triangle a (its boundary included). An edge
// that lies in a's plane never counts, nor does any edge when a has no area.
bool triangleIntersect(const Vector a[3], const Vector b[3]);
