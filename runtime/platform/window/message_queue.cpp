#include "platform/window/message_queue.h"

#include "platform/faults/termination_signals.h"
#include "platform/window/millisecond_clock.h"
#include "platform/window/server_key_marks.h"

#include <SDL.h>

namespace {

void pushMessage(const WindowMessage& message) {
    SDL_Event event{};
    event.type = EventTranslator::privateEventType();
    event.user.code = message.id;
    event.user.data1 = reinterpret_cast<void*>(message.wParam);
    event.user.data2 = reinterpret_cast<void*>(message.lParam);
    SDL_PushEvent(&event);
}

void pushTermination() { pushMessage(WindowMessage{terminationMessage, 0, 0}); }

} // namespace

MessageQueue::MessageQueue() {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    // The window system's own key events tell keys apart that SDL's do not.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // SDL drops a press that it reads within a few milliseconds of the window's gain of the
    // focus, unless told otherwise: the click that gives the window the focus, which a
    // window manager hands on to it right after moving the focus, would be lost, the more
    // surely the later the pump reads the two. That click is a press as any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_AddEventWatch(markServerKeyEventEnd, nullptr);
    EventTranslator::privateEventType();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // After the flush, which would drop the message of a signal that came first.
    notifyOfTermination(pushTermination);
}

MessageQueue::~MessageQueue() {
    notifyOfTermination(nullptr);
    SDL_DelEventWatch(markServerKeyEventEnd, nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void MessageQueue::post(const WindowMessage& message) { pushMessage(message); }

void MessageQueue::pumpPending() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) translator_.translate(event, pending_);
}

WindowMessage MessageQueue::takeFirst() {
    const WindowMessage message = pending_.front();
    pending_.pop_front();
    return message;
}

bool MessageQueue::poll(WindowMessage& out) {
    if (pending_.empty()) pumpPending();
    if (pending_.empty()) return false;
    out = takeFirst();
    return true;
}

WindowMessage MessageQueue::wait() {
    while (pending_.empty()) {
        SDL_Event event;
        if (SDL_WaitEvent(&event)) translator_.translate(event, pending_);
    }
    return takeFirst();
}

bool MessageQueue::waitFor(int milliseconds) {
    const int start = systemMilliseconds();
    for (;;) {
        if (pending_.empty()) pumpPending();
        if (!pending_.empty()) return true;
        const int left = milliseconds - elapsedMilliseconds(start, systemMilliseconds());
        if (left <= 0) return false;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, left)) translator_.translate(event, pending_);
    }
}
