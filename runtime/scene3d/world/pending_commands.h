#pragma once

#include "core/strings/runtime_string.h"

// The commands of the 3D module whose subsystems are not built yet. Until its subsystem
// lands each handler raises no error and does nothing: it consumes its strings and gives
// 0, 0.0 or an empty string. A subsystem that lands takes its handlers out of here; the
// command table names them wherever they are defined.

// Model loading.
void LoaderMatrix(RuntimeString* file_ext, float xx, float xy, float xz, float yx, float yy,
                  float yz, float zx, float zy, float zz);
int LoadMesh(RuntimeString* file, int parent);
int LoadAnimMesh(RuntimeString* file, int parent);
