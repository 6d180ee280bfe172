/*
 * Declares create, destroy and register for the sockets commands module.
 */
#pragma once

#include "core/boundary/command_registry.h"

bool sockets_create();
bool sockets_destroy();
void sockets_register(RegisterSymbol callback);
