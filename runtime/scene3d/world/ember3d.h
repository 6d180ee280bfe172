#pragma once

#include "core/boundary/command_registry.h"

// The 3D command module. Its creation hands the 3D device and the opening and closing of
// the 3D world down to the graphics module, so that every change of graphics mode closes
// the world and Graphics3D opens a new one; its teardown closes the world and takes the
// opening and closing back.
bool ember3d_create();
bool ember3d_destroy();
// Registers the module's 233 commands in their one order.
void ember3d_register(RegisterSymbol callback);
