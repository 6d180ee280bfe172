/*
 * Asks the X server about its pixmap formats and its default visual. The two default-screen
 * helpers each open their own connection and close it again before returning, so neither needs a
 * display from its caller.
 */
#include "platform/display/x_screen.h"

int xBitsPerPixel(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    // count starts at 0, so a listing that fails skips the loop. Where several formats share the
    // depth, the last one listed wins.
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

int xDefaultScreenBitsPerPixel() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    const int bits = xBitsPerPixel(display, DefaultDepth(display, DefaultScreen(display)));
    XCloseDisplay(display);
    return bits;
}

XScreenVisual xDefaultScreenVisual() {
    XScreenVisual screenVisual;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return screenVisual;
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    screenVisual.id = XVisualIDFromVisual(visual);
    // Every other visual class (the static and pseudo colour ones and the grey scales) counts as
    // mapping pixels through a colour map.
    screenVisual.trueOrDirectColour =
        visual->c_class == TrueColor || visual->c_class == DirectColor;
    screenVisual.mapEntries = visual->map_entries;
    XCloseDisplay(display);
    return screenVisual;
}
