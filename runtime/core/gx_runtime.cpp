/*
 * Keeps one process-wide run state and the single gxRuntime of the run. Suspend, resume and end
 * requests travel through the window message queue. Reports and trace events go to the debugger
 * while one is attached. openRuntime refuses a second runtime until closeRuntime deletes the
 * current one. keepRunning drains posted messages. While suspended it blocks on the queue;
 * otherwise it returns once the queue is empty. An end request detaches the debugger and clears
 * running, after which every debug call does nothing.
 */
#include "gx_runtime.h"

#include "ex.h"
#include "runtime_interface.h"

namespace {

// Process-wide state of the run: one run at a time.
struct RunState {
    gxRuntime* current = nullptr;
    Debugger* debugger = nullptr;
    bool debugFlag = false;
    bool suspended = false;
    bool running = false;
};

RunState state;

} // namespace

bool debugFlag() { return state.debugFlag; }
void setDebugFlag(bool on) { state.debugFlag = on; }

gxRuntime::gxRuntime(void* instance, const std::string& commandLine)
    : instance_(instance), commandLine_(commandLine) {}

gxRuntime* gxRuntime::openRuntime(void* instance, const std::string& commandLine,
                                  Debugger* debugger) {
    // The state is reset only when a runtime is actually created.
    if (state.current) return nullptr;
    state.debugger = debugger;
    state.suspended = false;
    state.running = true;
    state.current = new gxRuntime(instance, commandLine);
    return state.current;
}

void gxRuntime::closeRuntime(gxRuntime* runtime) {
    // A null runtime, or one that is not the current one, is ignored.
    if (!runtime || runtime != state.current) return;
    delete runtime;
    state.current = nullptr;
}

gxRuntime* gxRuntime::current() { return state.current; }

void gxRuntime::postMessage(int id) { messages_.post(WindowMessage{id, 0, 0}); }

bool gxRuntime::keepRunning() {
    for (;;) {
        WindowMessage message;
        // Once running is cleared the loop polls instead of waiting, so even a suspended run
        // drains the queue and then returns false.
        if (state.suspended && state.running) {
            message = messages_.wait();
        } else if (!messages_.poll(message)) {
            return state.running;
        }
        switch (message.id) {
        case suspendRequest:
            // The state checks make repeated requests harmless: a second suspend does not stop the
            // debugger again.
            if (!state.suspended) suspend();
            break;
        case resumeRequest:
            if (state.suspended) resume();
            break;
        case endRequest:
            state.debugger = nullptr;
            state.running = false;
            break;
        default:
            break;
        }
    }
}

void gxRuntime::suspend() {
    state.suspended = true;
    if (state.debugger) state.debugger->stop();
}

void gxRuntime::resume() {
    state.suspended = false;
    if (state.debugger) state.debugger->run();
}

void gxRuntime::stop() {
    if (!state.suspended) suspend();
}

void gxRuntime::requestRun() { postMessage(resumeRequest); }

void gxRuntime::report(const char* message, bool serious) {
    // Without a debugger nothing is posted, so a report neither suspends nor ends the run.
    if (!state.debugger) return;
    // The end request is queued before the suspend, so the blocked keepRunning receives it, clears
    // running and returns false.
    postMessage(endRequest);
    if (!state.suspended) suspend();
    // The suspend may have been observed by a debugger that detached in response.
    if (state.debugger) state.debugger->message(message, serious);
}

void gxRuntime::reportError(const char* message) { report(message, true); }
void gxRuntime::reportInfo(const char* message) { report(message, false); }

void gxRuntime::debugLog(const char* text) {
    if (state.debugger) state.debugger->log(text);
}

void gxRuntime::debugStatement(int position, const char* file) {
    if (state.debugger) state.debugger->statement(position, file);
}

void gxRuntime::debugEnterFrame(void* frame, const void* environment, const char* function) {
    if (state.debugger) state.debugger->enterFrame(frame, environment, function);
}

void gxRuntime::debugLeaveFrame() {
    if (state.debugger) state.debugger->leaveFrame();
}

void raiseRuntimeError(const char* message) {
    // The error is reported only for a non-null message while a runtime is open; the exception is
    // thrown in every case.
    if (message && state.current) state.current->reportError(message);
    throw ebEx{message};
}
