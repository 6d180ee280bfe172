#pragma once

#include <SDL.h>

// Events as the video driver would queue them, for the pump to find.
void pushKey(SDL_Scancode key, bool down, bool repeat = false, Uint16 modifiers = KMOD_NONE);
void pushMotion(int x, int y);
void pushButton(Uint8 button, bool down);
void pushWheel(int notches);
void pushWindowEvent(SDL_WindowEventID event);
