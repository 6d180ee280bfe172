/*
 * Registers the stream read and write commands with the callback.
 */
#pragma once

#include "core/boundary/command_registry.h"

void stream_register(RegisterSymbol callback);
