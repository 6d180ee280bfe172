/*
 * Declares registration of the string commands with the symbol callback.
 */
#pragma once

#include "command_registry.h"

void string_register(RegisterSymbol callback);
