#pragma once

#include "core/boundary/command_registry.h"

// The movie commands of the graphics module, in their order.
void registerMovieCommands(RegisterSymbol callback);
