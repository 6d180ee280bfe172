#pragma once

// Textures and brushes: frames shared through the texture cache, the filters and the
// texture path that add to what is loaded, the brushes that resolve into the render
// states the scene draws with, the sets of the handles issued to the program, and the
// texture and brush commands.
#include "scene3d/materials/brush.h"
#include "scene3d/materials/cached_texture.h"
#include "scene3d/materials/material_commands.h"
#include "scene3d/materials/material_handles.h"
#include "scene3d/materials/texture.h"
#include "scene3d/materials/texture_filters.h"
