#include "platform/window/runtime_window.h"

#include "platform/surface/surface.h"
#include "platform/window/screen_stretch.h"
#include "platform/window/x_window_frames.h"

#include <SDL.h>

namespace {

// An SDL view of a locked surface's pixels, without copying them. The view is kept from one
// frame to the next (with it SDL's blit mapping to the screen), and made again only when
// the surface's size, pitch or format change; a surface whose pixels moved (buffers that
// exchange them) is only pointed at them.
SDL_Surface* viewOf(SDL_Surface*& view, const PixelSurface& surface, const LockedBits& bits) {
    const SurfaceFormat& format = surface.format();
    if (view &&
        (view->w != surface.width() || view->h != surface.height() || view->pitch != bits.pitch ||
         view->format->BitsPerPixel != format.depth || view->format->Rmask != format.redMask ||
         view->format->Gmask != format.greenMask || view->format->Bmask != format.blueMask ||
         view->format->Amask != format.alphaMask)) {
        SDL_FreeSurface(view);
        view = nullptr;
    }
    if (!view) {
        view = SDL_CreateRGBSurfaceFrom(bits.bits, surface.width(), surface.height(), format.depth,
                                        bits.pitch, format.redMask, format.greenMask,
                                        format.blueMask, format.alphaMask);
        if (view) SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
    }
    if (view) view->pixels = bits.bits;
    return view;
}

// A surface of the screen's format and the given size, kept from one frame to the next.
SDL_Surface* stagingFor(SDL_Surface*& staging, const SDL_Surface* screen, int width, int height) {
    if (staging && (staging->w != width || staging->h != height ||
                    staging->format->format != screen->format->format)) {
        SDL_FreeSurface(staging);
        staging = nullptr;
    }
    if (!staging) {
        staging = SDL_CreateRGBSurfaceWithFormat(0, width, height, screen->format->BitsPerPixel,
                                                 screen->format->format);
        if (staging) SDL_SetSurfaceBlendMode(staging, SDL_BLENDMODE_NONE);
    }
    return staging;
}

// Copies the source rectangle onto the screen, stretched over all of it. Another format
// is first converted, the source rectangle only, into a staging surface of the screen's
// format.
int stretchOnto(SDL_Surface* screen, SDL_Surface* view, const SDL_Rect& from,
                SDL_Surface*& staging) {
    SDL_Surface* source = view;
    SDL_Rect rect = from;
    if (view->format->format != screen->format->format) {
        source = stagingFor(staging, screen, from.w, from.h);
        SDL_Rect converted = from;
        if (!source || SDL_BlitSurface(view, &converted, source, nullptr) != 0) return -1;
        rect = {0, 0, from.w, from.h};
    }
    if (SDL_LockSurface(screen) != 0) return -1;
    const int bytes = screen->format->BytesPerPixel;
    const auto* corner =
        static_cast<const uint8_t*>(source->pixels) + rect.y * source->pitch + rect.x * bytes;
    const bool stretched = stretchPixels(
        {corner, source->pitch, rect.w, rect.h},
        {static_cast<uint8_t*>(screen->pixels), screen->pitch, screen->w, screen->h}, bytes);
    SDL_UnlockSurface(screen);
    return stretched ? 0 : -1;
}

} // namespace

// The window's own surface is a plain software framebuffer (the engine turns SDL's
// accelerated framebuffer off when it creates the window): the blit converts from the
// surface's format, and updating the window hands the frame to the window system. SDL has
// no such surface for X visuals of ten bits a channel, and one of a colour map it gives a
// palette of its own that the window's colour map never gets: there frames reach the
// window through X images.
bool RuntimeWindow::present(PixelSurface& surface, const SurfaceRect& source, bool stretch) {
    if (!window_ || source.empty()) return false;
    SDL_Surface* screen = xFrames_ ? nullptr : SDL_GetWindowSurface(window_);
    if (screen && SDL_ISPIXELFORMAT_INDEXED(screen->format->format)) screen = nullptr;
    if (!screen && !xFrames_ && !(xFrames_ = XWindowFrames::open(window_))) return false;
    LockedBits bits;
    if (!surface.lock(bits)) return false;
    bool shown = false;
    if (xFrames_) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        shown = xFrames_->show(surface, bits, source, stretch, width, height);
    } else if (SDL_Surface* view = viewOf(view_, surface, bits)) {
        SDL_Rect from{source.left, source.top, source.width(), source.height()};
        SDL_Rect to{0, 0, from.w, from.h};
        const int result = stretch ? stretchOnto(screen, view, from, staging_)
                                   : SDL_BlitSurface(view, &from, screen, &to);
        shown = result == 0 && SDL_UpdateWindowSurface(window_) == 0;
    }
    surface.unlock();
    return shown;
}
