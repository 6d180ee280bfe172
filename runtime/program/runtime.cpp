#include "program/runtime.h"

#include "core/boundary/command_registry.h"
#include "core/strings/command_line.h"
#include "media/window/gx_runtime.h"
#include "platform/faults/guarded_call.h"
#include "program/builtin_debugger.h"
#include "program/fpu_mode.h"
#include "program/runtime_modules.h"

#include <mutex>
#include <utility>

namespace {

// The runtime window object of the run in progress. The request operations may come
// from an embedding tool's thread: they reach the object only under the lock, and the
// run takes it back under the lock before closing it, so no request reaches an object
// that is being closed.
std::mutex runLock;
gxRuntime* runObject = nullptr;

void beginRun(gxRuntime* runtime) {
    std::lock_guard<std::mutex> hold(runLock);
    runObject = runtime;
}

// The object of the run that ends; requests no longer reach it.
gxRuntime* endRun() {
    std::lock_guard<std::mutex> hold(runLock);
    return std::exchange(runObject, nullptr);
}

template <typename Request> void requestOfRun(Request request) {
    std::lock_guard<std::mutex> hold(runLock);
    if (runObject) request(*runObject);
}

class EngineRuntime final : public Runtime {
public:
    int version() override { return runtimeVersion; }
    const char* nextSymbol() override { return nextRegisteredSymbol(registerAllCommands); }
    int symbolValue(const char* signature) override { return registeredSymbolValue(signature); }
    void startup(void* moduleInstance) override { instance_ = moduleInstance; }
    void shutdown() override { clearCommandRegistry(); }
    void requestStop() override { post(suspendRequest); }
    void requestRun() override {
        requestOfRun([](gxRuntime& runtime) { runtime.requestRun(); });
    }
    void requestEnd() override { post(endRequest); }
    // There is nothing to report about memory.
    void memoryReport(std::streambuf*) override {}
    void execute(void (*entry)(), const char* arguments, Debugger* debugger) override;

private:
    static void post(int message) {
        requestOfRun([message](gxRuntime& runtime) { runtime.postMessage(message); });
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
        beginRun(runtime);
        runProgram(runtime, entry, debug);
        gxRuntime::closeRuntime(endRun());
    }
    setIdleFpuMode();
    removeFaultHandlers();
}

} // namespace

extern "C" __attribute__((visibility("default"))) Runtime* runtimeGetRuntime() {
    static EngineRuntime runtime;
    return &runtime;
}
