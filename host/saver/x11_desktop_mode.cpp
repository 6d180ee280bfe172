/*
 * Reads the default screen's size and bits per pixel through a short-lived X connection, which is
 * closed on return.
 */
#include "saver/x11_desktop_mode.h"

#include "saver/x11_connection.h"

#include <X11/Xlib.h>

namespace {

int bitsPerPixelOfDepth(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    // When no pixmap format matches, the depth itself is returned. If several formats match, the
    // last one in Xlib's list wins.
    int bits = depth;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

} // namespace

DesktopMode readDesktopMode() {
    const X11Connection connection;
    if (!connection) return {};
    Display* display = connection.display();
    const int screen = DefaultScreen(display);
    DesktopMode mode;
    mode.width = DisplayWidth(display, screen);
    mode.height = DisplayHeight(display, screen);
    mode.bitsPerPixel = bitsPerPixelOfDepth(display, DefaultDepth(display, screen));
    return mode;
}
