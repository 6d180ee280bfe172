#pragma once

#include <cstdint>

// Handles given to programs are the addresses of the objects behind them (the engine is
// a 32-bit program, so an address fits the language's integer).
template <typename T> T* objectOfHandle(int handle) {
    return reinterpret_cast<T*>(static_cast<intptr_t>(handle));
}

inline int handleOf(const void* object) {
    return static_cast<int>(reinterpret_cast<intptr_t>(object));
}
