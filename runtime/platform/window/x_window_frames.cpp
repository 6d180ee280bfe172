#include "platform/window/x_window_frames.h"

#include "platform/display/x_screen.h"
#include "platform/surface/surface.h"
#include "platform/window/screen_stretch.h"
#include "platform/window/x_colour_cube.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

std::unique_ptr<XWindowFrames> XWindowFrames::open(SDL_Window* sdlWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return nullptr;
    const int bits = xBitsPerPixel(display, attributes.depth);
    if (bits != 8 && bits != 16 && bits != 32) return nullptr;

    VisualLayout layout;
    layout.bytesPerPixel = bits / 8;
    Visual* visual = attributes.visual;
    // Direct colour takes its pixels as true colour does, as SDL's own window surfaces
    // take them: SDL fills the window's colour map with ramps that show each value as
    // itself.
    if (visual->c_class == TrueColor || visual->c_class == DirectColor) {
        layout.redMask = visual->red_mask;
        layout.greenMask = visual->green_mask;
        layout.blueMask = visual->blue_mask;
    } else {
        // SDL gives the window a colour map of its own, which the screen shows only while
        // a window manager installs it, and then the desktop in false colours.
        Colormap map = attributes.colormap;
        if (visual == DefaultVisualOfScreen(attributes.screen)) {
            map = DefaultColormapOfScreen(attributes.screen);
            XSetWindowColormap(display, window, map);
        }
        allocateColourCube(display, map, visual->map_entries, layout);
    }
    return std::unique_ptr<XWindowFrames>(
        new XWindowFrames(display, window, visual, attributes.depth, std::move(layout)));
}

XWindowFrames::XWindowFrames(Display* display, Window window, Visual* visual, int depth,
                             VisualLayout layout)
    : display_(display), window_(window), visual_(visual), depth_(depth),
      gc_(XCreateGC(display, window, 0, nullptr)), layout_(std::move(layout)) {}

XWindowFrames::~XWindowFrames() {
    if (image_) XDestroyImage(image_);
    XFreeGC(display_, gc_);
}

bool XWindowFrames::imageOf(int width, int height) {
    if (image_ && image_->width == width && image_->height == height) return true;
    if (image_) XDestroyImage(image_);
    image_ = nullptr;
    if (width <= 0 || height <= 0) return false;
    image_ = XCreateImage(display_, visual_, depth_, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!image_) return false;
    image_->data = static_cast<char*>(std::calloc(image_->bytes_per_line, height));
    if (!image_->data) {
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    // The engine writes pixels in its own byte order; Xlib swaps them where the server's
    // differs.
    image_->byte_order = LSBFirst;
    return true;
}

// Like SDL's window surface, the image keeps what the frame does not cover, and the
// server has drawn the frame before the next one is sent.
bool XWindowFrames::show(const PixelSurface& surface, const LockedBits& bits,
                         const SurfaceRect& source, bool stretch, int width, int height) {
    if (!imageOf(width, height)) return false;
    if (!pixels_ || pixels_->from() != surface.format()) pixels_.emplace(surface.format(), layout_);
    const int bytes = layout_.bytesPerPixel;
    const uint8_t* corner =
        bits.bits + source.top * bits.pitch + source.left * surface.format().bytesPerPixel();
    auto* pixels = reinterpret_cast<uint8_t*>(image_->data);
    if (stretch) {
        const int pitch = source.width() * bytes;
        staging_.resize(static_cast<size_t>(pitch) * source.height());
        pixels_->translate(corner, bits.pitch, staging_.data(), pitch, source.width(),
                           source.height());
        if (!stretchPixels({staging_.data(), pitch, source.width(), source.height()},
                           {pixels, image_->bytes_per_line, width, height}, bytes))
            return false;
    } else {
        const int shownWidth = std::min({source.width(), surface.width() - source.left, width});
        const int shownHeight = std::min({source.height(), surface.height() - source.top, height});
        if (shownWidth > 0 && shownHeight > 0)
            pixels_->translate(corner, bits.pitch, pixels, image_->bytes_per_line, shownWidth,
                               shownHeight);
    }
    XPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, width, height);
    XSync(display_, False);
    return true;
}
