/*
 * Builds SDL events by hand and pushes them onto SDL's queue, so that the engine's event pump
 * finds them as if the video driver had queued them. Keyboard, mouse, wheel and window events are
 * plain SDL events. The pushServer functions instead fill in an X event and wrap it in an
 * SDL_SYSWMEVENT message marked as coming from X11.
 */
#include "sdl_events.h"

#include <SDL_syswm.h>

void pushKey(SDL_Scancode key, bool down, bool repeat, Uint16 modifiers) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

namespace {

// SDL's X11 driver passes the window system's events on as SDL_SYSWMEVENT.
void pushServerEvent(const XEvent& xEvent) {
    SDL_SysWMmsg message{};
    // SDL_VERSION records the SDL version the message was built against, as SDL expects of a
    // window-system message.
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    message.msg.x11.event = xEvent;
    SDL_Event event{};
    event.type = SDL_SYSWMEVENT;
    event.syswm.msg = &message;
    SDL_PushEvent(&event);
}

} // namespace

void pushServerKey(unsigned keyCode, bool press, unsigned state) {
    XEvent xEvent{};
    XKeyEvent& key = xEvent.xkey;
    key.type = press ? KeyPress : KeyRelease;
    key.keycode = keyCode;
    key.state = state;
    pushServerEvent(xEvent);
}

void pushServerFocusIn(FocusMode mode) {
    // Indexed by the FocusMode value, so this array keeps the order of the enum's values.
    static constexpr int serverModes[] = {NotifyNormal, NotifyGrab, NotifyUngrab,
                                          NotifyWhileGrabbed};
    XEvent xEvent{};
    xEvent.xfocus.type = FocusIn;
    xEvent.xfocus.mode = serverModes[int(mode)];
    xEvent.xfocus.detail = NotifyNonlinear;
    pushServerEvent(xEvent);
}

void pushServerHeldKeys(std::initializer_list<unsigned> keyCodes) {
    XEvent xEvent{};
    XKeymapEvent& notice = xEvent.xkeymap;
    notice.type = KeymapNotify;
    // key_vector is a bitmask of held keys. Key code k sets bit k % 8 of byte k / 8, so key code
    // 38 sets bit 6 of byte 4.
    for (const unsigned key : keyCodes) notice.key_vector[key / 8] |= char(1 << (key % 8));
    pushServerEvent(xEvent);
}

void pushServerButton(unsigned button, bool press) {
    XEvent xEvent{};
    xEvent.xbutton.type = press ? ButtonPress : ButtonRelease;
    xEvent.xbutton.button = button;
    pushServerEvent(xEvent);
}

void pushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // Only the absolute position is set, and xrel and yrel stay zero.
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void pushRelativeMotion(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // Only the relative movement is set, and x and y stay zero.
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

void pushButton(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void pushWheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    SDL_PushEvent(&event);
}
