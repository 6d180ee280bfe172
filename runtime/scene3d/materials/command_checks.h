#pragma once

#include "core/boundary/object_handle.h"
#include "scene3d/materials/material_handles.h"
#include "scene3d/world/command_frame.h"

class Brush;
class Texture;

// The checks of the texture and brush commands; each runs only with a debugger attached.

// The 3D-mode check is the module frame's check3DMode.

inline Texture* checkedTexture(int handle) {
    Texture* texture = objectOfHandle<Texture>(handle);
    checkTextureExists(texture);
    return texture;
}

inline Brush* checkedBrush(int handle) {
    Brush* brush = objectOfHandle<Brush>(handle);
    checkBrushExists(brush);
    return brush;
}
