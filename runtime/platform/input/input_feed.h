#pragma once

// What the window's pump hands on to the acquired keyboard and mouse as events arrive.
// While a device is not acquired, what it is handed is dropped.

// A key by the engine's key code (1 to 255), with the state of a press (see
// key_press_state.h); auto-repeats are not handed on.
void feedKey(int code, bool down, int pressState);
// A movement in window pixels.
void feedMouseMotion(int dx, int dy);
// A button: 1 left, 2 right, 3 middle.
void feedMouseButton(int button, bool down);
// A wheel movement in 120ths of a notch, positive away from the user.
void feedMouseWheel(int units);
