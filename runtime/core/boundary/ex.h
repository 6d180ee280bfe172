#pragma once

// Ends a running program. A message means a runtime error that has already been
// reported; a null message ends the program silently. Only the run catches it.
struct ebEx {
    const char* err;
};

// Reports the message through the error channel, then throws ebEx with it. A null
// message throws the silent ebEx.
[[noreturn]] void raiseRuntimeError(const char* message);
