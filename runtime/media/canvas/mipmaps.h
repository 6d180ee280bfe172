#pragma once

#include "platform/surface/surface.h"

// Refills every lower mip level of a texture from the level above it: each lower pixel
// is the average of the upper pixels it covers, per ARGB byte, rounded down. A level
// that cannot be locked stops the rebuild there.
void buildMipmaps(PixelSurface& top);
