#pragma once

#include <SDL.h>

// Events as the video driver would queue them, for the pump to find.
void pushKey(SDL_Scancode key, bool down, bool repeat = false, Uint16 modifiers = KMOD_NONE);
void pushMotion(int x, int y);
// A movement by dx, dy as relative mode reports it.
void pushRelativeMotion(int dx, int dy);
void pushButton(Uint8 button, bool down);
void pushWheel(int notches);
void pushWindowEvent(SDL_WindowEventID event);
