#pragma once

#include <string>

// Calls a function of a library named at run time with an input block and an output
// block, and gives its integer result; 0 when the library or the function cannot be
// found. Libraries (found by their name through the system's search, see
// loadSharedLibrary) and functions are cached by their exact names: a name in another
// letter case is another entry.
int callDLL(const std::string& library, const std::string& function, const void* in, int inSize,
            void* out, int outSize);

// Frees every cached library and empties the cache.
void freeDllCache();
