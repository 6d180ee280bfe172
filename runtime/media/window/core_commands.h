#pragma once

#include "core/boundary/command_registry.h"

// The commands registered ahead of every module, and the debug hooks of compiled code.
void core_register(RegisterSymbol callback);
