#pragma once

#include <cstdint>

// One message for the runtime window's procedure. What the parameters hold depends on
// the message:
//   activateMessage, activateAppMessage: wParam 1 when the window gains the focus, 0
//     when it loses it
//   keyDownMessage ... sysKeyUpMessage: lParam packs the key (keyMessageParam); the
//     system forms are sent while Alt is held without Ctrl; wParam of a press is the
//     state that its character follows (see platform/input/key_press_state.h)
//   setCursorMessage, mouseMoveMessage: wParam x, lParam y in client coordinates
//   mouseButtonDownMessage, mouseButtonUpMessage: wParam the button (1 left, 2 right,
//     3 middle), lParam the buttons held after the event (heldButtonBit of each)
//   mouseWheelMessage: wParam the movement, 120 a notch, positive away from the user
//   terminationMessage: a termination signal asked the process to end (comes once, see
//     platform/faults/termination_signals.h)
//   private messages (firstPrivateMessage and above): whatever their poster gave
struct WindowMessage {
    int id = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

enum WindowMessageId : int {
    activateMessage = 1,
    activateAppMessage,
    paintMessage,
    closeMessage,
    setCursorMessage,
    keyDownMessage,
    keyUpMessage,
    sysKeyDownMessage,
    sysKeyUpMessage,
    mouseMoveMessage,
    mouseButtonDownMessage,
    mouseButtonUpMessage,
    mouseWheelMessage,
    terminationMessage,
};

// Messages from here up are the program's own.
constexpr int firstPrivateMessage = 1025;

constexpr int wheelNotch = 120;

constexpr intptr_t heldButtonBit(int button) { return intptr_t(1) << (button - 1); }

// The key parameter keeps the layout of the keyboard messages the engine was written
// against: the scan code in bits 16 to 23, bit 24 for extended keys, bit 30 when the
// key was already down (an auto-repeat).
constexpr intptr_t keyMessageParam(int scanCode, bool extended, bool repeat) {
    return (intptr_t(scanCode & 0xFF) << 16) | (extended ? intptr_t(1) << 24 : 0) |
           (repeat ? intptr_t(1) << 30 : 0);
}
constexpr int keyScanCode(intptr_t param) { return int((param >> 16) & 0x7F); }
constexpr bool keyIsExtended(intptr_t param) { return (param >> 24) & 1; }
constexpr bool keyIsRepeat(intptr_t param) { return (param >> 30) & 1; }
