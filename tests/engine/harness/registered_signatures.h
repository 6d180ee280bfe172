#pragma once

#include "core/boundary/command_registry.h"

#include <string>
#include <vector>

// The signatures a registrar passes to its callback, in order.
std::vector<std::string> signaturesOf(void (*registrar)(RegisterSymbol callback));
