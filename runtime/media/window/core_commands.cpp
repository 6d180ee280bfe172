/*
 * Binds the engine's core commands to the current gxRuntime, the clock and the environment. Each
 * function takes the program's arguments, forwards them, and returns new strings or handles. Stop,
 * ExecFile, WaitTimer and the statement hook call pump afterwards. The commands table pairs each
 * function with its signature text, and core_register hands the whole table to the registration
 * callback.
 */
#include "media/window/core_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/object_handle.h"
#include "core/strings/runtime_string.h"
#include "media/window/gx_runtime.h"
#include "media/window/gx_timer.h"
#include "media/window/message_pump.h"
#include "platform/system/environment.h"
#include "platform/window/millisecond_clock.h"

#include <cstring>

namespace {

gxRuntime* runtime() { return gxRuntime::current(); }

// Ends the run by throwing the exception with no message; Delay throws the same one when the
// runtime reports that the run must end.
void End() { throw ebEx{nullptr}; }

void Stop() {
    runtime()->stop();
    pump();
}

void AppTitle(RuntimeString* title, RuntimeString* closePrompt) {
    // Taking the title into a named string first fixes the order of the two takes; as two
    // arguments of one call, their order would be unspecified.
    const std::string caption = take(title);
    runtime()->setAppTitle(caption, take(closePrompt));
}

void RuntimeError(RuntimeString* message) {
    // The text must outlive the run's end, and is cut to what a report can carry.
    static char buffer[256];
    // A 300-character message keeps its first 255, so the terminator copied by size() + 1 still
    // fits in the 256 bytes.
    const std::string text = take(message).substr(0, 255);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    raiseRuntimeError(buffer);
}

// Whether the program was started is not the program's concern.
void ExecFile(RuntimeString* command) {
    runtime()->execFile(take(command));
    pump();
}

void Delay(int milliseconds) {
    // delay returns false once running_ has gone false, for example after an end request was
    // pumped, and that becomes the same throw as End.
    if (!runtime()->delay(milliseconds)) throw ebEx{nullptr};
}

int MilliSecs() { return systemMilliseconds(); }

RuntimeString* CommandLine() { return new RuntimeString(runtime()->commandLine()); }

RuntimeString* SystemProperty(RuntimeString* property) {
    return new RuntimeString(runtime()->systemProperty(take(property)));
}

RuntimeString* GetEnv(RuntimeString* name) {
    return new RuntimeString(environmentVariable(take(name)));
}

void SetEnv(RuntimeString* name, RuntimeString* value) {
    // The variable name is taken before the value, for the same fixed order as in AppTitle.
    const std::string variable = take(name);
    setEnvironmentVariable(variable, take(value));
}

int CreateTimer(int hertz) {
    // createTimer requires a nonzero rate, so 0 is reported here before the runtime is asked.
    if (hertz == 0) raiseRuntimeError("Integer divide by zero");
    return handleOf(runtime()->createTimer(hertz));
}

// A handle that is not a live timer (never made, or freed) has nothing to wait for.
int WaitTimer(int handle) {
    gxTimer* timer = objectOfHandle<gxTimer>(handle);
    // Only a timer still in the runtime's set is waited on; any other handle yields 0 ticks, and
    // the pump runs either way.
    const int ticks = runtime()->timerExists(timer) ? timer->wait() : 0;
    pump();
    return ticks;
}

void FreeTimer(int handle) { runtime()->freeTimer(objectOfHandle<gxTimer>(handle)); }

void DebugLog(RuntimeString* text) { runtime()->debugLog(take(text).c_str()); }

void debugStmt(int position, const char* file) {
    runtime()->debugStatement(position, file);
    pump();
}

void debugEnter(void* frame, const void* environment, const char* function) {
    runtime()->debugEnterFrame(frame, environment, function);
}

void debugLeave() { runtime()->debugLeaveFrame(); }

// Registration order is part of the linking interface.
const Command commands[] = {
    {"End", routine<End>},
    {"Stop", routine<Stop>},
    {"AppTitle$title$close_prompt=\"\"", routine<AppTitle>},
    {"RuntimeError$message", routine<RuntimeError>},
    {"ExecFile$command", routine<ExecFile>},
    {"Delay%millisecs", routine<Delay>},
    {"%MilliSecs", routine<MilliSecs>},
    {"$CommandLine", routine<CommandLine>},
    {"$SystemProperty$property", routine<SystemProperty>},
    {"$GetEnv$env_var", routine<GetEnv>},
    {"SetEnv$env_var$value", routine<SetEnv>},
    {"%CreateTimer%hertz", routine<CreateTimer>},
    {"%WaitTimer%timer", routine<WaitTimer>},
    {"FreeTimer%timer", routine<FreeTimer>},
    {"DebugLog$text", routine<DebugLog>},
    {"_ebDebugStmt", routine<debugStmt>},
    {"_ebDebugEnter", routine<debugEnter>},
    {"_ebDebugLeave", routine<debugLeave>},
};

} // namespace

void core_register(RegisterSymbol callback) { registerCommands(callback, commands); }
