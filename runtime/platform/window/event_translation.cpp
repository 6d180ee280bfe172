#include "platform/window/event_translation.h"

#include "platform/input/input_feed.h"
#include "platform/window/scan_codes.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <utility>

namespace {

// SDL numbers the middle button 2 and the right one 3.
int windowButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

// Keys pressed with Alt (and without Ctrl) arrive as the system forms, as the window
// procedure expects for Alt-Tab.
bool isSystemKey(const SDL_KeyboardEvent& key) {
    return (key.keysym.mod & KMOD_ALT) && !(key.keysym.mod & KMOD_CTRL);
}

// The X key code of a key event of the window system's own, 0 for any other event.
unsigned serverKeyOf(const SDL_Event& event) {
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& xEvent = message->msg.x11.event;
    return xEvent.type == KeyPress || xEvent.type == KeyRelease ? xEvent.xkey.keycode : 0;
}

} // namespace

unsigned EventTranslator::privateEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// SDL queues the window system's own event just before the events that it makes of it, so
// an X key event's key code belongs to the event that comes next, if that is a key's.
void EventTranslator::translate(const SDL_Event& event, std::deque<WindowMessage>& out) {
    const unsigned serverKey = std::exchange(serverKey_, 0);
    switch (event.type) {
    case SDL_SYSWMEVENT: serverKey_ = serverKeyOf(event); break;
    case SDL_WINDOWEVENT: translateWindowEvent(event, out); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(event, serverKey, out); break;
    case SDL_MOUSEMOTION:
        feedMouseMotion(event.motion.xrel, event.motion.yrel);
        out.push_back({setCursorMessage, event.motion.x, event.motion.y});
        out.push_back({mouseMoveMessage, event.motion.x, event.motion.y});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: translateButton(event, out); break;
    case SDL_MOUSEWHEEL: {
        const int notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (!notches) break;
        feedMouseWheel(notches * wheelNotch);
        out.push_back({mouseWheelMessage, notches * wheelNotch, 0});
        break;
    }
    default:
        if (event.type == privateEventType())
            out.push_back({event.user.code, reinterpret_cast<intptr_t>(event.user.data1),
                           reinterpret_cast<intptr_t>(event.user.data2)});
        break;
    }
}

void EventTranslator::translateWindowEvent(const SDL_Event& event, std::deque<WindowMessage>& out) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back({activateAppMessage, 1, 0});
        out.push_back({activateMessage, 1, 0});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.push_back({activateMessage, 0, 0});
        out.push_back({activateAppMessage, 0, 0});
        break;
    case SDL_WINDOWEVENT_EXPOSED: out.push_back({paintMessage, 0, 0}); break;
    case SDL_WINDOWEVENT_CLOSE: out.push_back({closeMessage, 0, 0}); break;
    default: break;
    }
}

void EventTranslator::translateKey(const SDL_Event& event, unsigned serverKey,
                                   std::deque<WindowMessage>& out) {
    const SDL_KeyboardEvent& key = event.key;
    KeyScanCode scan = scanCodeOfServerKey(serverKey);
    if (!scan.code) scan = scanCodeOfKey(key.keysym.scancode);
    const bool down = event.type == SDL_KEYDOWN;
    if (scan.code && !key.repeat) feedKey(scan.code + (scan.extended ? 128 : 0), down);
    const bool system = isSystemKey(key);
    const int id = down ? (system ? sysKeyDownMessage : keyDownMessage)
                        : (system ? sysKeyUpMessage : keyUpMessage);
    out.push_back({id, 0, keyMessageParam(scan.code, scan.extended, down && key.repeat)});
}

void EventTranslator::translateButton(const SDL_Event& event, std::deque<WindowMessage>& out) {
    const int button = windowButton(event.button.button);
    if (!button) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    feedMouseButton(button, down);
    if (down)
        heldButtons_ |= heldButtonBit(button);
    else
        heldButtons_ &= ~heldButtonBit(button);
    out.push_back({down ? mouseButtonDownMessage : mouseButtonUpMessage, button, heldButtons_});
}
