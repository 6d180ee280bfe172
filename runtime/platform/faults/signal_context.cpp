/*
 * Reads the interrupted instruction address and the stack pointer from a signal's ucontext_t,
 * choosing the i386 or x86-64 register names at compile time.
 */
#include "platform/faults/signal_context.h"

#include <ucontext.h>

uintptr_t interruptedInstruction(const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__i386__)
    return uc->uc_mcontext.gregs[REG_EIP];
#else
    return uc->uc_mcontext.gregs[REG_RIP];
#endif
}

uintptr_t stackPointer(const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__i386__)
    return uc->uc_mcontext.gregs[REG_ESP];
#else
    return uc->uc_mcontext.gregs[REG_RSP];
#endif
}
