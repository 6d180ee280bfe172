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

// How a guarded call ends the process after a fault in the code of a loaded object (the
// executable, the C library, any shared library), as opposed to code copied into memory
// at run time, as a compiled program is. Such code may fault while it holds a lock or
// halfway through changing shared state (the stack running out inside malloc leaves the
// allocator locked), so whatever ran after the jump back could wait for ever. The fault
// handler itself writes "caption: text" and a line end to standard error, with nothing
// but write, calls saveBeforeEnd and ends the process with _exit(exitCode).
struct FaultEndInLoadedCode {
    const char* caption;
    // Called inside the signal handler: gives a fixed text and does nothing else.
    const char* (*textOf)(ProcessorFault fault);
    // Called inside the signal handler on the faulting thread, or null: saves what must
    // outlive the process with async-signal-safe calls alone, taking no lock.
    void (*saveBeforeEnd)();
    int exitCode;
};

// Without an end for faults in loaded code, every fault inside the call returns from it,
// for callers that examine the faults of the engine itself (tests, the fuzzer).
GuardedOutcome runGuarded(void (*body)(void* context), void* context,
                          const FaultEndInLoadedCode* endInLoadedCode = nullptr);

// Jumps back to the innermost runGuarded of this thread. Must only be called while one
// is active on the calling thread.
[[noreturn]] void leaveGuardedCall(const char* message);

// Turns processor faults inside a guarded call into a return from runGuarded. Faults
// anywhere else go to the handlers installed before (by default, they end the process).
// Install and remove pair up; the previous handlers come back on removal.
void installFaultHandlers();
void removeFaultHandlers();
