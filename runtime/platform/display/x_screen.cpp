#include "platform/display/x_screen.h"

#include <X11/Xlib.h>

XScreenVisual xDefaultScreenVisual() {
    XScreenVisual screenVisual;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return screenVisual;
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    screenVisual.id = XVisualIDFromVisual(visual);
    screenVisual.trueOrDirectColour =
        visual->c_class == TrueColor || visual->c_class == DirectColor;
    screenVisual.mapEntries = visual->map_entries;
    XCloseDisplay(display);
    return screenVisual;
}
