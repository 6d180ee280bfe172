/*
 * Hooks of the math module: a create step that resets the random state, and registration.
 */
#pragma once

#include "core/boundary/command_registry.h"

bool math_create();
void math_register(RegisterSymbol callback);
