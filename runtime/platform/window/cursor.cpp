/*
 * Keeps a show count and the arrow choice, and hands their combination to SDL on every change.
 */
#include "platform/window/cursor.h"

#include <SDL.h>

void Cursor::show(bool visible) {
    showCount_ += visible ? 1 : -1;
    apply();
}

void Cursor::setArrow(bool arrow) {
    arrow_ = arrow;
    apply();
}

void Cursor::apply() { SDL_ShowCursor(visible() ? SDL_ENABLE : SDL_DISABLE); }
