#include "platform/window/runtime_window.h"

#include "platform/surface/surface.h"

#include <SDL.h>

namespace {

// An SDL view of a locked surface's pixels, without copying them.
SDL_Surface* viewOf(const Surface& surface, const LockedBits& bits) {
    const SurfaceFormat& format = surface.format();
    SDL_Surface* view = SDL_CreateRGBSurfaceFrom(
        bits.bits, surface.width(), surface.height(), format.depth, bits.pitch, format.redMask,
        format.greenMask, format.blueMask, format.alphaMask);
    if (view) SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
    return view;
}

// Copies the source rectangle onto the screen, stretched over all of it. SDL stretches
// quickly only between surfaces of one format: another format is converted first, pixel
// for pixel.
int stretchOnto(SDL_Surface* screen, SDL_Surface* view, SDL_Rect* from) {
    if (view->format->format == screen->format->format)
        return SDL_BlitScaled(view, from, screen, nullptr);
    SDL_Surface* converted = SDL_ConvertSurface(view, screen->format, 0);
    if (!converted) return -1;
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    const int result = SDL_BlitScaled(converted, from, screen, nullptr);
    SDL_FreeSurface(converted);
    return result;
}

} // namespace

// The window's own surface is a plain software framebuffer (the engine turns SDL's
// accelerated framebuffer off when it creates the window): the blit converts from the
// surface's format, and updating the window hands the frame to the window system.
bool RuntimeWindow::present(Surface& surface, const SurfaceRect& source, bool stretch) {
    if (!window_ || source.empty()) return false;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return false;
    LockedBits bits;
    if (!surface.lock(bits)) return false;
    bool shown = false;
    if (SDL_Surface* view = viewOf(surface, bits)) {
        SDL_Rect from{source.left, source.top, source.width(), source.height()};
        SDL_Rect to{0, 0, from.w, from.h};
        const int result =
            stretch ? stretchOnto(screen, view, &from) : SDL_BlitSurface(view, &from, screen, &to);
        shown = result == 0 && SDL_UpdateWindowSurface(window_) == 0;
        SDL_FreeSurface(view);
    }
    surface.unlock();
    return shown;
}
