#pragma once

#include "core/boundary/command_registry.h"

// The input module's steps. Creation opens the input object through the runtime window
// object and fails when it cannot.
bool input_create();
bool input_destroy();
void input_register(RegisterSymbol callback);
