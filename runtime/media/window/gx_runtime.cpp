/*
 * Manages the single runtime object and its message loop. openRuntime creates it only when none is
 * open and installs it as the error channel; closeRuntime undoes both. keepRunning and delay drain
 * the queue through nextMessage and handleMessage, which turn the private requests into suspend,
 * resume and end and pass any other message to windowProc. suspend and the two resume paths pause
 * and restore audio, graphics, input and the debugger around the suspended_ flag.
 */
#include "media/window/gx_runtime.h"

#include "core/boundary/debugger.h"
#include "media/audio/gx_audio.h"
#include "media/input/gx_input.h"
#include "media/window/gx_timer.h"
#include "platform/window/millisecond_clock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

// The open object, for the engine's modules. The request operations of an embedding tool
// do not read it: they keep the object of the run in progress apart.
std::atomic<gxRuntime*> currentRuntime{nullptr};

} // namespace

// desktop_ is declared before drivers_, so it is read first and primaryDisplayDriver can use it.
gxRuntime::gxRuntime(const std::string& commandLine, Debugger* debugger)
    : commandLine_(commandLine), debugger_(debugger),
      desktop_(desktopDisplay()), drivers_{primaryDisplayDriver(desktop_)} {}

// Graphics closes before input, so closeGraphics still finds the input object to unacquire and
// reset.
gxRuntime::~gxRuntime() {
    for (gxTimer* timer : timers_) delete timer;
    if (audio_) closeAudio(audio_);
    if (graphics_) closeGraphics(graphics_);
    if (input_) closeInput(input_);
}

gxRuntime* gxRuntime::openRuntime(void*, const std::string& commandLine, Debugger* debugger) {
    if (currentRuntime) return nullptr;
    currentRuntime = new gxRuntime(commandLine, debugger);
    setErrorChannel(currentRuntime);
    return currentRuntime;
}

void gxRuntime::closeRuntime(gxRuntime* runtime) {
    if (!runtime || runtime != currentRuntime) return;
    // The channel is cleared before the deletion, so no report reaches the object while it is
    // being destroyed.
    setErrorChannel(nullptr);
    delete runtime;
    currentRuntime = nullptr;
}

gxRuntime* gxRuntime::current() { return currentRuntime; }

void gxRuntime::postMessage(int id) { messages_.post(WindowMessage{id, 0, 0}); }

bool gxRuntime::nextMessage(WindowMessage& message) {
    // While suspended and still running, the call blocks for the next message, so keepRunning
    // waits there until a resume or end arrives. Otherwise it polls, and returns false on an empty
    // queue.
    if (suspended_ && running_) {
        message = messages_.wait();
        return true;
    }
    return messages_.poll(message);
}

void gxRuntime::handleMessage(const WindowMessage& message) {
    switch (message.id) {
    case suspendRequest:
        if (!suspended_) suspendOrYield();
        break;
    case resumeRequest:
        // A resume that arrives while the program is not suspended is ignored.
        if (!suspended_) break;
        if (graphicsMode_ == fullScreenMode) {
            window_.bringToFront();
            resumeFullScreen();
        } else {
            resumeWindowed();
        }
        break;
    case endRequest:
    case terminationMessage:
        // The debugger is dropped first, so every report and debug call after this point is
        // silent.
        debugger_ = nullptr;
        running_ = false;
        break;
    case repaintRequest:
        // The flag is cleared before painting, so the repaint timer can already post the next
        // request.
        repaintPending_ = false;
        repaintIfChanged();
        break;
    default: windowProc(message); break;
    }
}

bool gxRuntime::keepRunning() {
    WindowMessage message;
    while (nextMessage(message)) handleMessage(message);
    return running_;
}

bool gxRuntime::delay(int milliseconds) {
    const int start = systemMilliseconds();
    for (;;) {
        WindowMessage message;
        while (nextMessage(message)) handleMessage(message);
        if (!running_) return false;
        // The 64-bit subtraction cannot overflow for any int request. For delay(250) with 180 ms
        // elapsed, left is 70 and the wait is 70; with 40 ms elapsed, the wait is capped at 100.
        const int64_t left =
            int64_t(milliseconds) - elapsedMilliseconds(start, systemMilliseconds());
        // delay(0) or a negative time still drains the queue once before returning true.
        if (left < 1) return true;
        messages_.waitFor(int(std::min<int64_t>(left, 100)));
    }
}

void gxRuntime::stop() {
    if (!suspended_) suspendOrYield();
}

void gxRuntime::requestRun() { postMessage(resumeRequest); }

void gxRuntime::suspend() {
    busy_ = true;
    if (audio_) audio_->pause();
    // Only full screen backs up its graphics, and input is unacquired only if it was acquired for
    // full screen.
    if (graphicsMode_ == fullScreenMode) graphics_->backup();
    if (input_) {
        if (graphicsMode_ == fullScreenMode && useDirectInput_) input_->unacquire();
        input_->reset();
    }
    suspended_ = true;
    busy_ = false;
    if (graphicsMode_ == fullScreenMode) cursor_.show(true);
    if (debugger_) debugger_->stop();
}

void gxRuntime::resumeWindowed() {
    busy_ = true;
    if (input_) input_->reset();
    if (audio_) audio_->resume();
    suspended_ = false;
    busy_ = false;
    if (debugger_) debugger_->run();
}

void gxRuntime::resumeFullScreen() {
    cursor_.show(false);
    busy_ = true;
    if (input_) {
        // A failed acquire turns DirectInput off for every later suspend and resume.
        if (useDirectInput_) useDirectInput_ = input_->acquire();
        input_->reset();
    }
    graphics_->restore();
    if (audio_) audio_->resume();
    suspended_ = false;
    busy_ = false;
    if (debugger_) debugger_->run();
}

// In full screen the screen goes back to the desktop too. The suspension does not wait
// for the window to lose the focus: not every desktop reports that (a display without a
// window manager never does), and the activation messages that may follow find the
// program suspended already.
void gxRuntime::suspendOrYield() {
    if (graphicsMode_ == fullScreenMode) window_.yieldToDesktop();
    suspend();
}

void gxRuntime::report(const char* message, bool serious) {
    if (!debugger_) return;
    // The end request is queued before suspending, so the blocking wait in nextMessage finds it
    // and the run ends after the debugger has the message.
    postMessage(endRequest);
    if (!suspended_) suspendOrYield();
    if (debugger_) debugger_->message(message, serious);
}

void gxRuntime::reportError(const char* message) { report(message, true); }
void gxRuntime::reportInfo(const char* message) { report(message, false); }

void gxRuntime::debugLog(const char* text) {
    if (debugger_) debugger_->log(text);
}

void gxRuntime::debugStatement(int position, const char* file) {
    if (debugger_) debugger_->statement(position, file);
}

void gxRuntime::debugEnterFrame(void* frame, const void* environment, const char* function) {
    if (debugger_) debugger_->enterFrame(frame, environment, function);
}

void gxRuntime::debugLeaveFrame() {
    if (debugger_) debugger_->leaveFrame();
}
