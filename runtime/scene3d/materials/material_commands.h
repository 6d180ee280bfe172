#pragma once

#include "core/boundary/command_registry.h"

// The texture commands (loading, creating and freeing textures, their drawing settings
// and sizes, cube faces, buffers, filters, ActiveTextures) and the brush commands
// (creating, loading and freeing brushes, colour, alpha, shininess, textures, blend,
// fx), each table in registration order.
void registerTextureCommands(RegisterSymbol callback);
void registerBrushCommands(RegisterSymbol callback);
