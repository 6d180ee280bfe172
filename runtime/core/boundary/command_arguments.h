#pragma once

#include "core/strings/runtime_string.h"

#include <memory>

// A string argument that a command consumes: released however the command ends, a
// raised runtime error included.
using ConsumedString = std::unique_ptr<RuntimeString>;
