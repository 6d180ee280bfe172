#include "program/runtime.h"

#include "core/boundary/command_registry.h"
#include "core/strings/command_line.h"
#include "media/window/gx_runtime.h"
#include "platform/faults/guarded_call.h"
#include "program/builtin_debugger.h"
#include "program/fpu_mode.h"
#include "program/runtime_modules.h"

namespace {

class EngineRuntime final : public Runtime {
public:
    int version() override { return runtimeVersion; }
    const char* nextSymbol() override { return nextRegisteredSymbol(registerAllCommands); }
    int symbolValue(const char* signature) override { return registeredSymbolValue(signature); }
    void startup(void* moduleInstance) override { instance_ = moduleInstance; }
    void shutdown() override { clearCommandRegistry(); }
    void requestStop() override { post(suspendRequest); }
    void requestRun() override {
        if (gxRuntime* runtime = gxRuntime::current()) runtime->requestRun();
    }
    void requestEnd() override { post(endRequest); }
    // There is nothing to report about memory.
    void memoryReport(std::streambuf*) override {}
    void execute(void (*entry)(), const char* arguments, Debugger* debugger) override;

private:
    static void post(int message) {
        if (gxRuntime* runtime = gxRuntime::current()) runtime->postMessage(message);
    }

    void* instance_ = nullptr;
};

void EngineRuntime::execute(void (*entry)(), const char* arguments, Debugger* debugger) {
    const bool debug = debugger != nullptr;
    if (!debugger) debugger = builtInDebugger();
    installFaultHandlers();
    setRunFpuMode();
    const std::string commandLine = trimBlanks(arguments ? arguments : "");
    if (gxRuntime* runtime = gxRuntime::openRuntime(instance_, commandLine, debugger)) {
        runProgram(runtime, entry, debug);
        gxRuntime::closeRuntime(runtime);
    }
    setIdleFpuMode();
    removeFaultHandlers();
}

} // namespace

extern "C" __attribute__((visibility("default"))) Runtime* runtimeGetRuntime() {
    static EngineRuntime runtime;
    return &runtime;
}
