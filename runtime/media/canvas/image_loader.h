#pragma once

#include "media/canvas/surface_settings.h"
#include "platform/surface/surface.h"

#include <memory>
#include <string>

// Reads an image file (BMP, PNG, JPEG, TGA, PCX, IFF ...) into a new surface for a
// canvas of the given flags: right side up, its alpha set as the flags ask, scaled to the
// fitted size when it becomes a texture. The file is found as the file commands find
// theirs (see resolveFileName). Null when the file cannot be read or decoded.
std::shared_ptr<PixelSurface> loadSurface(const std::string& name, int flags,
                                          const SurfaceSettings& settings);
