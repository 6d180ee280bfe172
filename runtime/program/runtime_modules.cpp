#include "program/runtime_modules.h"

#include "core/banks/bank_commands.h"
#include "core/boundary/command_stack.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/files/file_stream.h"
#include "core/files/filesystem_commands.h"
#include "core/files/stream_commands.h"
#include "core/strings/string_commands.h"
#include "core/userlibs/userlibs_commands.h"
#include "core/values/basic_commands.h"
#include "core/values/math_commands.h"
#include "media/audio/audio_module.h"
#include "media/graphics/graphics_module.h"
#include "media/input/input_commands.h"
#include "media/window/core_commands.h"
#include "media/window/gx_runtime.h"
#include "net/multiplay/multiplay_module.h"
#include "net/sockets/sockets_module.h"
#include "platform/faults/guarded_call.h"
#include "platform/window/display_loss.h"
#include "program/builtin_debugger.h"
#include "program/fpu_mode.h"
#include "scene3d/world/ember3d.h"

#include <string>

namespace {

// The sockets sit below the window object, so they are handed its message pump.
bool pumpRuntimeMessages() { return gxRuntime::current()->keepRunning(); }
bool createSockets() { return sockets_create(pumpRuntimeMessages); }
// The multiplay module's start dialog also asks for the program to be resumed.
void requestRuntimeRun() { gxRuntime::current()->requestRun(); }
bool createMultiplay() { return multiplay_create({pumpRuntimeMessages, requestRuntimeRun}); }

RuntimeModule modules[runtimeModuleCount] = {
    {"basic", basic_create, basic_destroy, basic_register, "basic_create failed"},
    {"math", math_create, returnTrue, math_register, "math_create failed"},
    {"string", returnTrue, returnTrue, string_register, "string_create failed"},
    {"stream", returnTrue, returnTrue, stream_register, "stream_create failed"},
    {"sockets", createSockets, sockets_destroy, sockets_register, "sockets_create failed"},
    {"filesystem", filesystem_create, filesystem_destroy, filesystem_register,
     "filesystem_create failed"},
    {"bank", returnTrue, bank_destroy, bank_register, "bank_create failed"},
    {"graphics", graphics_create, graphics_destroy, graphics_register, "graphics_create failed"},
    {"input", input_create, input_destroy, input_register, "input_create failed"},
    {"audio", audio_create, audio_destroy, audio_register, "audio_create failed"},
    {"multiplay", createMultiplay, multiplay_destroy, multiplay_register,
     "multiplay_create failed"},
    {"ember3d", ember3d_create, ember3d_destroy, ember3d_register, "ember3d_create failed"},
    {"userlibs", returnTrue, userlibs_destroy, userlibs_register, "userlibs_create failed"},
};

const char* faultMessage(ProcessorFault fault) {
    switch (fault) {
    case ProcessorFault::AccessViolation: return "Memory access violation";
    case ProcessorFault::IllegalInstruction: return "Illegal instruction";
    case ProcessorFault::IntegerDivideByZero: return "Integer divide by zero";
    case ProcessorFault::StackOverflow: return stackOverflowMessage;
    default: return "Unknown runtime exception";
    }
}

// A fault in the program's own code leaves the engine as it was when the program last
// called it, so the run reports it as it does any error. A fault in the engine or in a
// library can leave a lock held (a stack that runs out inside malloc keeps the allocator
// locked), so the report and the closing of the run could wait for ever: the process
// ends from the fault handler with the message as the box would show it. Commands keep a
// headroom of the stack (command_stack.h), so the stack runs out there only in code that
// no command check precedes, such as a user library's function. What the program wrote
// to files that it left open is written out of their buffers first, as a closing would.
constexpr int faultInLoadedCodeExitCode = 1;
const FaultEndInLoadedCode faultEnd{errorBoxCaption, faultMessage, writeOutOpenFileStreams,
                                    faultInLoadedCodeExitCode};

// The display can go away in any call that reaches it (the X server ended, or another
// program destroyed the window), and nothing that still needs it can run after that: the
// process ends at once, as after a fault in loaded code.
const DisplayLossEnd displayLossEnd{errorBoxCaption, "The connection to the display was lost",
                                    writeOutOpenFileStreams, faultInLoadedCodeExitCode};

struct ProgramRun {
    gxRuntime* runtime;
    void (*entry)();
    const char* message = nullptr;
};

void runBody(void* context) {
    auto* run = static_cast<ProgramRun*>(context);
    try {
        if (!run->runtime->keepRunning()) throw ebEx{nullptr};
        run->entry();
        run->runtime->reportInfo("Program has ended");
    } catch (const ebEx& ex) {
        run->message = ex.err;
    }
}

void tearDownFrom(int last) {
    for (int i = last; i >= 0; --i) modules[i].destroy();
}

} // namespace

RuntimeModule* runtimeModules() { return modules; }

bool returnTrue() { return true; }

void registerAllCommands(RegisterSymbol callback) {
    core_register(callback);
    for (const RuntimeModule& module : modules) module.registrar(callback);
}

void reportStartupError(const char* text) {
    const std::string message = std::string("Startup Error: ") + text;
    gxRuntime::current()->reportInfo(message.c_str());
}

bool createRuntimeModules() {
    for (int k = 0; k < runtimeModuleCount; ++k) {
        if (!modules[k].create()) {
            reportStartupError(modules[k].createFailure);
            tearDownFrom(k - 1);
            return false;
        }
    }
    return true;
}

void destroyRuntimeModules() { tearDownFrom(runtimeModuleCount - 1); }

const char* runProgram(gxRuntime* runtime, void (*entry)(), bool debug) {
    setDebugFlag(debug);
    if (!createRuntimeModules()) return "Unable to start program";

    ProgramRun run{runtime, entry};
    const CommandStackLimit stackLimit;
    endProcessOnDisplayLoss(&displayLossEnd);
    const GuardedOutcome outcome = runGuarded(runBody, &run, &faultEnd);
    const char* result = run.message;
    if (outcome.left) {
        setRunFpuMode(); // the program may have left the FPU in any state
        result = outcome.message;
        if (outcome.fault != ProcessorFault::None) {
            result = faultMessage(outcome.fault);
            runtime->reportError(result);
        }
    }
    destroyRuntimeModules();
    endProcessOnDisplayLoss(nullptr);
    return result;
}
