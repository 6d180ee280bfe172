#pragma once

#include <cstdint>

// The address of the instruction at which a signal stopped its thread, from the context
// that a handler installed with SA_SIGINFO is given.
uintptr_t interruptedInstruction(const void* context);
