#pragma once

#include "boundary.h"

#include <string>

// The language's string value. A string passed to a command or internal routine
// belongs to the callee, which releases it (delete) or returns it as its result; a
// returned string belongs to the caller.
class RuntimeString : public std::string {
public:
    RuntimeString() = default;
    explicit RuntimeString(const char* text) : std::string(text) {}
    explicit RuntimeString(const std::string& text) : std::string(text) {}

    RuntimeString* next = nullptr;
    RuntimeString* prev = nullptr;
};

template <> struct BoundaryType<RuntimeString*> { static constexpr char code = 's'; };
