#pragma once

#include <SDL.h>

#include <initializer_list>

// Events as the video driver would queue them, for the pump to find.
void pushKey(SDL_Scancode key, bool down, bool repeat = false, Uint16 modifiers = KMOD_NONE);
// An X server's key event, as SDL's X11 driver queues it among the window system's own
// events: the key by its X key code, and the state before the event (modifiers, and the
// layout group in bits 13 and 14).
void pushServerKey(unsigned keyCode, bool press, unsigned state = 0);
// The modes of a change of the focus: a plain one, one that a grab of the keyboard by
// another client (a window manager's switcher, say) makes as it begins or ends, and one
// made while such a grab lasts.
enum class FocusMode { normal, grab, ungrab, whileGrabbed };
// The X server's notice that the window gained the focus.
void pushServerFocusIn(FocusMode mode = FocusMode::normal);
// The X server's notice of the keys held, by X key code, which follows each gain of the
// focus.
void pushServerHeldKeys(std::initializer_list<unsigned> keyCodes);
// An X server's button event, the button by the server's number (1 left, 2 middle, 3
// right).
void pushServerButton(unsigned button, bool press);
void pushMotion(int x, int y);
// A movement by dx, dy as relative mode reports it.
void pushRelativeMotion(int dx, int dy);
void pushButton(Uint8 button, bool down);
void pushWheel(int notches);
void pushWindowEvent(SDL_WindowEventID event);
