/*
 * Declares the bank module's registration through a RegisterSymbol callback, and bank_destroy.
 */
#pragma once

#include "core/boundary/command_registry.h"

bool bank_destroy();
void bank_register(RegisterSymbol callback);
