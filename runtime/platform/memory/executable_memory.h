#pragma once

#include <cstddef>

// A block that can be read, written and executed; null on failure. Never given back:
// a linked program lives as long as the process.
void* allocateExecutableMemory(size_t size);
