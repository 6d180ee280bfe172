#include "platform/window/window_visual.h"

#include "platform/display/x_screen.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace {

// Entries of a colour map channel of 8 bits, the only size SDL writes gamma ramps into.
constexpr int rampEntries = 256;

} // namespace

void chooseWindowVisual() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    const XScreenVisual visual = xDefaultScreenVisual();
    if (!visual.id || (visual.trueOrDirectColour && visual.mapEntries == rampEntries)) return;
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual.id).c_str());
}
