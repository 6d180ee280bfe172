/*
 * Sets up, tears down and registers the file and folder commands.
 */
#pragma once

#include "core/boundary/command_registry.h"

bool filesystem_create();
bool filesystem_destroy();
void filesystem_register(RegisterSymbol callback);
