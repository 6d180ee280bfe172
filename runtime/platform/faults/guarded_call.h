#pragma once

// Runs code that may leave abruptly: compiled program code cannot be unwound by C++
// exceptions (it has no unwind tables), so the way out of it is a jump back to the
// guarded call, taken either by leaveGuardedCall or by a processor fault.

enum class ProcessorFault {
    None,
    AccessViolation,
    IllegalInstruction,
    IntegerDivideByZero,
    StackOverflow,
    Other
};

struct GuardedOutcome {
    bool left = false;             // ended by leaveGuardedCall or a fault
    const char* message = nullptr; // the text given to leaveGuardedCall
    ProcessorFault fault = ProcessorFault::None;
};

GuardedOutcome runGuarded(void (*body)(void* context), void* context);

// Jumps back to the innermost runGuarded of this thread. Must only be called while one
// is active on the calling thread.
[[noreturn]] void leaveGuardedCall(const char* message);

// Turns processor faults inside a guarded call into a return from runGuarded. Faults
// anywhere else go to the handlers installed before (by default, they end the process).
// Install and remove pair up; the previous handlers come back on removal.
void installFaultHandlers();
void removeFaultHandlers();
