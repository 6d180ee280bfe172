/*
 * Declares the multiplay module's create, destroy and register entry points.
 */
#pragma once

#include "core/boundary/command_registry.h"

bool multiplay_create();
bool multiplay_destroy();
void multiplay_register(RegisterSymbol callback);
