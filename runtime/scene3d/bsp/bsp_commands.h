#pragma once

#include "core/strings/runtime_string.h"

// The BSP level commands of the 3D module.
int LoadBSP(RuntimeString* file, float gamma_adj, int parent);
void BSPAmbientLight(int bsp, float red, float green, float blue);
void BSPLighting(int bsp, int use_lightmaps);
