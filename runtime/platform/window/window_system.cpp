#include "platform/window/window_system.h"

#include "platform/window/video_start.h"

#include <SDL.h>

#include <cstring>

bool videoDriverShowsNothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string windowSystemFailure() {
    // Started as the window starts it: else the X input method that SDL opens would read
    // the user's compose file here, on the program's thread.
    if (!startVideo()) return SDL_GetError();
    const bool showsNothing = videoDriverShowsNothing(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Where no display answers, SDL falls back to a driver whose windows nobody sees. Such
    // a driver serves only when asked for by name (as headless runs and tests do).
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (showsNothing && !(requested && *requested)) return "no display can be reached";
    return {};
}
