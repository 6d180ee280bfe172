#pragma once

#include "scene3d/geometry/vector.h"

// The fixed table of unit normals that an MD2 vertex names by index.
constexpr int md2NormalCount = 162;

// The normal of the index (below md2NormalCount) with its axes reordered as MD2 models
// are: the file's (x, y, z) becomes (y, z, x).
const Vector& md2Normal(int index);
