#include "saver/x11_connection.h"

#include <X11/Xlib.h>

X11Connection::X11Connection() : display_(XOpenDisplay(nullptr)) {}

X11Connection::~X11Connection() {
    if (display_) XCloseDisplay(display_);
}
