#pragma once

#include "core/boundary/command_registry.h"

// The value runtime of the language: strings, arrays, vectors, Type objects, Data
// and arithmetic, and the RuntimeStats command.
bool basic_create();
bool basic_destroy();
void basic_register(RegisterSymbol callback);
