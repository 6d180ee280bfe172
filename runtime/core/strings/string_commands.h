/*
 * Declares the entry point that registers the string commands with a callback.
 */
#pragma once

#include "core/boundary/command_registry.h"

void string_register(RegisterSymbol callback);
