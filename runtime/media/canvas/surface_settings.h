#pragma once

#include "media/canvas/texture_caps.h"
#include "platform/surface/surface_format.h"

// The texture formats in the order the canvas flags pick them: each kind in its first
// and second variant.
enum TextureFormatSlot : int {
    colourFormat = 0,
    alphaFormat = 2,
    colourAlphaFormat = 4,
    maskedFormat = 6,
    textureFormatCount = 8,
};

// What surface creation needs of the graphics object that owns the surfaces: the
// display's format, and, while a 3D device exists, its texture and depth-buffer formats
// and its texture limits.
struct SurfaceSettings {
    SurfaceFormat primaryFormat = surface_formats::x8r8g8b8;
    SurfaceFormat textureFormats[textureFormatCount] = {};
    SurfaceFormat depthBufferFormat = {};
    // Null without a 3D device: texture sizes then cannot be read from it.
    const TextureCaps* textureCaps = nullptr;
};
