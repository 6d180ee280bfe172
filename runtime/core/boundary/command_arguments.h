#pragma once

#include "core/strings/runtime_string.h"

#include <string>

// The text of a string argument. The command owns the string and releases it here, so
// that nothing it does afterwards (a runtime error included) can leave it behind.
inline std::string take(RuntimeString* text) {
    std::string copy = *text;
    delete text;
    return copy;
}
