#pragma once

#include "core/boundary/command_registry.h"

// The global 3D settings commands (texture units, driver caps, multitexturing, W-buffer,
// dither, antialiasing, wireframe, ambient light), in registration order.
void registerSceneSettingsCommands(RegisterSymbol callback);
