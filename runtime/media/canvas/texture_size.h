#pragma once

#include "media/canvas/texture_caps.h"

// Fits a texture size to what the device accepts: powers of two, then the device's
// square, aspect, minimum and maximum limits. Without capabilities the size becomes
// 256 by 256.
void adjustTextureSize(int& width, int& height, const TextureCaps* caps);
