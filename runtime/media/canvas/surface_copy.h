#pragma once

#include "platform/surface/surface.h"

#include <cstdint>

// Scaled copy (nearest pixel) between surfaces of any formats, pixel by pixel through
// ARGB. A negative source height walks the source rows upward from sy. Rectangles that
// reach outside either surface are refused: nothing is copied and the result is false.
bool copySurface(PixelSurface& dest, int dx, int dy, int dw, int dh, PixelSurface& source, int sx,
                 int sy, int sw, int sh);

// An unscaled copy between surfaces of different formats, for blits the blitter refuses;
// with a key, source pixels whose colour bits equal it are skipped, as the blitter skips
// them. The rectangles are the same size and inside their surfaces.
bool blitConverted(PixelSurface& dest, const SurfaceRect& destRect, PixelSurface& source,
                   const SurfaceRect& sourceRect, const uint32_t* sourceKey);
