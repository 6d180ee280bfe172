#pragma once

#include "media/graphics/graphics_commands.h"

// The global 3D settings commands (texture units, driver caps, multitexturing, W-buffer,
// dither, antialiasing, wireframe, ambient light), in registration order.
CommandGroup sceneSettingsCommands();
