#include "platform/window/display_loss.h"

#include "platform/faults/process_end.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<const DisplayLossEnd*> currentEnd{nullptr};
// The process that set the end.
pid_t endingProcess = 0;
std::atomic<unsigned long> engineWindow{0};
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIoErrorHandler = nullptr;

[[noreturn]] void endProcess(const DisplayLossEnd& end) {
    endProcessFromHandler(end.caption, end.text, end.saveBeforeEnd, end.exitCode);
}

// Xlib calls it once the connection has broken, and ends the process itself if it
// returns. A process forked from the one that set the end (SDL shows its message boxes
// from one) holds its open files too, and must not save them a second time: it ends
// quietly, and the process that set the end meets the broken connection itself.
int onConnectionBroken(Display* display) {
    if (const DisplayLossEnd* end = currentEnd.load()) {
        if (getpid() != endingProcess) _exit(end->exitCode);
        endProcess(*end);
    }
    return previousIoErrorHandler(display);
}

// A window that another client destroyed is named by the next request that uses it, as a
// window or as a drawable to draw on.
bool namesTheGoneEngineWindow(const XErrorEvent& error) {
    const unsigned long window = engineWindow.load();
    return window != 0 && error.resourceid == window &&
           (error.error_code == BadWindow || error.error_code == BadDrawable);
}

int onError(Display* display, XErrorEvent* error) {
    const DisplayLossEnd* end = currentEnd.load();
    if (end && getpid() == endingProcess && namesTheGoneEngineWindow(*error)) endProcess(*end);
    return previousErrorHandler(display, error);
}

} // namespace

void endProcessOnDisplayLoss(const DisplayLossEnd* end) {
    const DisplayLossEnd* before = currentEnd.exchange(end);
    if (end && !before) {
        endingProcess = getpid();
        previousErrorHandler = XSetErrorHandler(onError);
        previousIoErrorHandler = XSetIOErrorHandler(onConnectionBroken);
    } else if (!end && before) {
        XSetErrorHandler(previousErrorHandler);
        XSetIOErrorHandler(previousIoErrorHandler);
    }
}

void noteEngineWindow(unsigned long id) { engineWindow = id; }
