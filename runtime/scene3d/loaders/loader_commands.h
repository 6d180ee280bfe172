#pragma once

#include "core/strings/runtime_string.h"

// The model loading commands. A file that cannot be loaded is no error: the loads give 0.
void LoaderMatrix(RuntimeString* file_ext, float xx, float xy, float xz, float yx, float yy,
                  float yz, float zx, float zy, float zz);
// The whole model collapsed into one new mesh, in the model's world space.
int LoadMesh(RuntimeString* file, int parent);
// The model's tree as loaded, posed at the first frame of its animation.
int LoadAnimMesh(RuntimeString* file, int parent);
