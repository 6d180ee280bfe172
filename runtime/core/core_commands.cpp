/*
 * Defines the core commands and the debugger hooks that compiled code calls. Each is registered
 * through its boundary wrapper, which turns the ebEx they throw into the end of the run.
 */
#include "core_commands.h"

#include "boundary.h"
#include "gx_runtime.h"
#include "runtime_string.h"

#include <cstring>

namespace {

// A null message ends the run without a report.
void End() { throw ebEx{nullptr}; }

void RuntimeError(RuntimeString* message) {
    // The text must outlive the run's end, and is cut to what a report can carry.
    static char buffer[256];
    // At most 255 characters plus the terminator fit the 256-byte buffer.
    const std::string text = message->substr(0, 255);
    delete message;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    raiseRuntimeError(buffer);
}

void DebugLog(RuntimeString* text) {
    // The command owns the string and frees it after logging.
    gxRuntime::current()->debugLog(text->c_str());
    delete text;
}

void debugStmt(int position, const char* file) {
    gxRuntime* runtime = gxRuntime::current();
    runtime->debugStatement(position, file);
    // A silent end when the runtime says the run must stop, so the debugger can halt a program at
    // any statement.
    if (!runtime->keepRunning()) throw ebEx{nullptr};
}

void debugEnter(void* frame, const void* environment, const char* function) {
    gxRuntime::current()->debugEnterFrame(frame, environment, function);
}

void debugLeave() { gxRuntime::current()->debugLeaveFrame(); }

} // namespace

void core_register(RegisterSymbol callback) {
    callback("End", routine<End>());
    callback("RuntimeError$message", routine<RuntimeError>());
    callback("DebugLog$text", routine<DebugLog>());
    callback("_ebDebugStmt", routine<debugStmt>());
    callback("_ebDebugEnter", routine<debugEnter>());
    callback("_ebDebugLeave", routine<debugLeave>());
}
