#include "platform/window/event_translation.h"

#include "platform/input/input_feed.h"
#include "platform/input/key_press_state.h"
#include "platform/input/server_keymap.h"
#include "platform/window/scan_codes.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <bitset>
#include <utility>
#include <vector>

namespace {

// SDL numbers the middle button 2 and the right one 3, as the X server does.
int windowButton(unsigned sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

// The buttons that the server shows held now, heldButtonBit of each. An event that no
// server sent (it names no display) shows every button held, which lets none up.
intptr_t buttonsHeldOnServer(const XEvent& event) {
    if (!event.xany.display) return heldButtonBit(1) | heldButtonBit(2) | heldButtonBit(3);
    Window root, child;
    int rootX, rootY, x, y;
    unsigned mask = 0;
    XQueryPointer(event.xany.display, DefaultRootWindow(event.xany.display), &root, &child, &rootX,
                  &rootY, &x, &y, &mask);
    return (mask & Button1Mask ? heldButtonBit(1) : 0) |
           (mask & Button3Mask ? heldButtonBit(2) : 0) |
           (mask & Button2Mask ? heldButtonBit(3) : 0);
}

// Keys pressed with Alt (and without Ctrl) arrive as the system forms, as the window
// procedure expects for Alt-Tab.
bool isSystemKey(const SDL_KeyboardEvent& key) {
    return (key.keysym.mod & KMOD_ALT) && !(key.keysym.mod & KMOD_CTRL);
}

// The same for the X server's key events, by the modifiers in effect before the event.
bool isSystemKey(const XKeyEvent& key) {
    return (key.state & Mod1Mask) && !(key.state & ControlMask);
}

// The group that was in effect for an X key event, which its state carries.
unsigned layoutGroupOf(unsigned eventState) { return (eventState >> 13) & 3; }

// SDL's modifiers as X numbers them, Alt as Mod1; its toggles play no part in characters.
unsigned modifiersOf(const SDL_KeyboardEvent& key) {
    return (key.keysym.mod & KMOD_SHIFT ? shiftModifier : 0) |
           (key.keysym.mod & KMOD_CTRL ? controlModifier : 0) |
           (key.keysym.mod & KMOD_ALT ? altModifier : 0);
}

int engineCode(KeyScanCode scan) { return scan.code + (scan.extended ? 128 : 0); }

// The keys that a keymap state notice finds held, by X key code.
std::bitset<256> heldKeysOf(const XKeymapEvent& notice) {
    std::bitset<256> held;
    for (std::size_t key = 0; key < held.size(); ++key)
        held[key] = notice.key_vector[key / 8] >> (key % 8) & 1;
    return held;
}

} // namespace

unsigned EventTranslator::privateEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Posted messages come from other threads and may fall between the events that SDL makes
// of one X event; they leave the wait for SDL's copy of a key event alone.
void EventTranslator::translate(const SDL_Event& event, std::deque<WindowMessage>& out) {
    if (event.type == privateEventType()) {
        out.push_back({event.user.code, reinterpret_cast<intptr_t>(event.user.data1),
                       reinterpret_cast<intptr_t>(event.user.data2)});
        return;
    }
    const SdlCopy copyDue = std::exchange(sdlCopyDue_, SdlCopy::none);
    switch (event.type) {
    case SDL_SYSWMEVENT: translateServerEvent(event, out); break;
    case SDL_WINDOWEVENT: translateWindowEvent(event, out); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (copyDue != (event.type == SDL_KEYDOWN ? SdlCopy::ofPress : SdlCopy::ofRelease))
            translateKey(event, out);
        break;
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
    default: break;
    }
}

// SDL queues the X server's own event before the events that it makes of it. An input
// method's key event of its own (key code 0) stands for no key. The server tells the keys
// held right after every gain of the focus, whatever its mode (a grab of the keyboard
// ending is one), and as the pointer enters; SDL, handling the focus or that notice,
// reports the modifiers held then as pressed, and lets up the keys that it had down and
// the server has up (a mark follows the second notice, see markServerKeyEventEnd). The
// buttons are asked of the server at the gain of the focus itself, so that they are up
// before SDL's notice of the focus, which may acquire the mouse. The server's press of a
// button comes before SDL's event of it, which SDL makes only of a button that it has up
// (see HeldButtons).
void EventTranslator::translateServerEvent(const SDL_Event& event, std::deque<WindowMessage>& out) {
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& xEvent = message->msg.x11.event;
    sdlCatchingUp_ = xEvent.type == FocusIn || xEvent.type == KeymapNotify;
    if (xEvent.type == FocusIn) {
        for (const int button : heldButtons_.heldOnServer(buttonsHeldOnServer(xEvent)))
            sendButton(button, false, out);
        return;
    }
    if (xEvent.type == KeymapNotify) {
        for (const int code : heldKeys_.heldOnServer(heldKeysOf(xEvent.xkeymap)))
            sendKey({code, KeyChange::up}, false, 0, out);
        return;
    }
    if (xEvent.type == ButtonPress) {
        const int button = windowButton(xEvent.xbutton.button);
        if (!button) return;
        if (heldButtons_.releasedUnheard(button)) sendButton(button, false, out);
        if (heldButtons_.pressedOnServerAlone(button)) sendButton(button, true, out);
        return;
    }
    if ((xEvent.type != KeyPress && xEvent.type != KeyRelease) || !xEvent.xkey.keycode) return;
    ServerKeymap* keymap = windowServerKeymap();
    const XKeyEvent& key = xEvent.xkey;
    const int code =
        keymap ? keymap->codeOfKey(key.keycode) : engineCode(scanCodeOfServerKey(key.keycode));
    if (xEvent.type == KeyRelease) {
        sdlCopyDue_ = SdlCopy::ofRelease;
        sendKey(heldKeys_.releaseServerKey(key.keycode, code), isSystemKey(key), 0, out);
        return;
    }
    sdlCopyDue_ = SdlCopy::ofPress;
    const KeyChange change = heldKeys_.pressServerKey(key.keycode, code);
    const int pressState = change.what == KeyChange::down ? serverPressState(key.state, keymap) : 0;
    sendKey(change, isSystemKey(key), pressState, out);
}

// The event's own modifiers and group, less the modifiers that no key pressed for the window
// holds: a toggle locked (Caps Lock) and a modifier held since before the focus came change
// no character.
int EventTranslator::serverPressState(unsigned eventState, ServerKeymap* keymap) const {
    const unsigned group = layoutGroupOf(eventState);
    return keyPressState(eventState & modifiersHeldForWindow(keymap, group), group);
}

// Without the server's keymap, the keys hold what their codes stand for.
unsigned EventTranslator::modifiersHeldForWindow(ServerKeymap* keymap, unsigned group) const {
    std::vector<unsigned> keys;
    unsigned byCodes = 0;
    for (const HeldServerKey& held : heldKeys_.serverKeysDown()) {
        const unsigned modifier = modifierOfKeyCode(held.code);
        if (!modifier) continue;
        keys.push_back(held.xKeyCode);
        byCodes |= modifier;
    }
    return keymap ? keymap->modifiersHeldBy(keys, group) : byCodes;
}

// A press that reached SDL alone on an X server has no event of the server's to tell its
// state: the keys pressed for the window tell its modifiers, the server its locked group.
int EventTranslator::sdlPressState(const SDL_KeyboardEvent& key) const {
    ServerKeymap* keymap = windowServerKeymap();
    if (!keymap) return keyPressState(modifiersOf(key), 0);
    const unsigned group = keymap->lockedGroup();
    return keyPressState(modifiersHeldForWindow(keymap, group), group);
}

void EventTranslator::translateWindowEvent(const SDL_Event& event, std::deque<WindowMessage>& out) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back({activateAppMessage, 1, 0});
        out.push_back({activateMessage, 1, 0});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys released elsewhere never reach the window.
        for (const int code : heldKeys_.releaseAll()) sendKey({code, KeyChange::up}, false, 0, out);
        out.push_back({activateMessage, 0, 0});
        out.push_back({activateAppMessage, 0, 0});
        break;
    case SDL_WINDOWEVENT_EXPOSED: out.push_back({paintMessage, 0, 0}); break;
    case SDL_WINDOWEVENT_CLOSE: out.push_back({closeMessage, 0, 0}); break;
    default: break;
    }
}

void EventTranslator::translateKey(const SDL_Event& event, std::deque<WindowMessage>& out) {
    const SDL_KeyboardEvent& key = event.key;
    const int code = engineCode(scanCodeOfKey(key.keysym.scancode));
    // SDL's account of the keys held as the server tells them: the server's own notice
    // tells them, the keys held then are held since before the focus came, and those let
    // up by it are let up already; only SDL knows the presses that reached its events alone.
    if (sdlCatchingUp_ && !(event.type == SDL_KEYUP && heldKeys_.heldThroughSdl(code))) return;
    const KeyChange change = event.type == SDL_KEYDOWN ? heldKeys_.pressKey(code, key.repeat)
                                                       : heldKeys_.releaseKey(code);
    const int pressState = change.what == KeyChange::down ? sdlPressState(key) : 0;
    sendKey(change, isSystemKey(key), pressState, out);
}

void EventTranslator::sendKey(const KeyChange& change, bool system, int pressState,
                              std::deque<WindowMessage>& out) {
    if (change.what == KeyChange::none) return;
    const bool down = change.what != KeyChange::up;
    const bool repeat = change.what == KeyChange::repeat;
    if (change.code && !repeat) feedKey(change.code, down, pressState);
    const int id = down ? (system ? sysKeyDownMessage : keyDownMessage)
                        : (system ? sysKeyUpMessage : keyUpMessage);
    out.push_back({id, pressState, keyMessageParam(change.code & 127, change.code >= 128, repeat)});
}

void EventTranslator::translateButton(const SDL_Event& event, std::deque<WindowMessage>& out) {
    const int button = windowButton(event.button.button);
    if (!button) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down)
        heldButtons_.press(button);
    else
        heldButtons_.release(button);
    sendButton(button, down, out);
}

void EventTranslator::sendButton(int button, bool down, std::deque<WindowMessage>& out) {
    feedMouseButton(button, down);
    out.push_back(
        {down ? mouseButtonDownMessage : mouseButtonUpMessage, button, heldButtons_.held()});
}
