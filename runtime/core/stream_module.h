/*
 * Declares registration of the stream commands with the symbol callback.
 */
#pragma once

#include "command_registry.h"

void stream_register(RegisterSymbol callback);
