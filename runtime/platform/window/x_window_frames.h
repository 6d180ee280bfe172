#pragma once

#include "platform/window/visual_pixels.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class PixelSurface;
struct LockedBits;
struct SDL_Window;
struct SurfaceRect;

// Frames shown on the X window of an SDL window through images in the window's own
// visual, for the visuals that SDL makes no window surface for: ten bits a channel, or a
// colour map. A visual with a colour map shows a cube of colours allocated in it; on the
// screen's own visual the window takes the desktop's colour map, so that it shows its
// colours whatever colour map the screen has installed.
class XWindowFrames {
public:
    // Null where the window is no X window, or its pixels are not 1, 2 or 4 bytes.
    static std::unique_ptr<XWindowFrames> open(SDL_Window* window);
    ~XWindowFrames();
    XWindowFrames(const XWindowFrames&) = delete;
    XWindowFrames& operator=(const XWindowFrames&) = delete;

    // Shows the source rectangle of a locked surface on the window, width x height pixels:
    // at its top-left corner, or stretched over all of it. False when nothing was shown.
    bool show(const PixelSurface& surface, const LockedBits& bits, const SurfaceRect& source,
              bool stretch, int width, int height);

private:
    XWindowFrames(Display* display, Window window, Visual* visual, int depth, VisualLayout layout);
    bool imageOf(int width, int height);

    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    VisualLayout layout_;
    // The pixels of the window, kept from one frame to the next while its size stays.
    XImage* image_ = nullptr;
    // The last surface format's translation into the visual's pixels.
    std::optional<VisualPixels> pixels_;
    // A stretched frame's source rectangle in the visual's pixels.
    std::vector<uint8_t> staging_;
};
