#pragma once

#include <cstddef>
#include <functional>

// Calls body from deep in the calling thread's stack, where between left and left + 2 KiB
// of it remain below body's caller: as a program already deep in a recursion would call.
void callWithStackLeft(size_t left, const std::function<void()>& body);
