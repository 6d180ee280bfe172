/*
 * Declares the teardown and registration entry points of the user-library commands.
 */
#pragma once

#include "core/boundary/command_registry.h"

bool userlibs_destroy();
void userlibs_register(RegisterSymbol callback);
