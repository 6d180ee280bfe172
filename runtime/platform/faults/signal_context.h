#pragma once

#include <cstdint>

// Where a signal stopped its thread, from the context that a handler installed with
// SA_SIGINFO is given: the address of the instruction, and the stack pointer.
uintptr_t interruptedInstruction(const void* context);
uintptr_t stackPointer(const void* context);
