/*
 * Declares the entry that registers the basic string routines through a callback.
 */
#pragma once

#include "command_registry.h"

void basic_register(RegisterSymbol callback);
