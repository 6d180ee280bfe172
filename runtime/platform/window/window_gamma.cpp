#include "platform/window/runtime_window.h"

#include "platform/display/gamma_ramp.h"

#include <SDL.h>

// SDL hands out an identity ramp even where the display has no gamma at all: only
// writing the ramp back tells whether the display takes one.
bool RuntimeWindow::readGammaRamp(GammaRamp& ramp) {
    GammaRamp current;
    if (!window_ ||
        SDL_GetWindowGammaRamp(window_, current.red, current.green, current.blue) != 0 ||
        !writeGammaRamp(current))
        return false;
    ramp = current;
    return true;
}

bool RuntimeWindow::writeGammaRamp(const GammaRamp& ramp) {
    return window_ && SDL_SetWindowGammaRamp(window_, ramp.red, ramp.green, ramp.blue) == 0;
}
