#pragma once

#include "media/canvas/surface_settings.h"
#include "platform/surface/surface.h"

#include <memory>

// A new surface for a canvas of the given flags: a texture (in the texture format the
// flags pick, its size fitted to the device), or a plain surface in the display format
// or, with the system-memory flags, in system memory. Null on failure.
std::shared_ptr<PixelSurface> createSurface(int width, int height, int flags,
                                            const SurfaceSettings& settings);
