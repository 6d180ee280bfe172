#pragma once

#include "core/boundary/ex.h"
#include "core/strings/runtime_string.h"
#include "media/window/gx_runtime.h"

#include <cstdint>
#include <string>

// What the graphics commands do with their arguments.

// The text of a string argument, which the command owns and releases here.
inline std::string take(RuntimeString* text) {
    std::string copy = *text;
    delete text;
    return copy;
}

// Handles are the objects' addresses.
template <typename T> T* fromHandle(int handle) {
    return reinterpret_cast<T*>(static_cast<intptr_t>(handle));
}
inline int handleOf(const void* object) {
    return static_cast<int>(reinterpret_cast<intptr_t>(object));
}

// red << 16 | green << 8 | blue, unmasked: stray bits land where they land.
inline uint32_t argbOf(int red, int green, int blue) {
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
           static_cast<uint32_t>(blue);
}

// Pumps the window's messages; the program ends silently once the run must end.
inline void pump() {
    if (!gxRuntime::current()->keepRunning()) throw ebEx{nullptr};
}
