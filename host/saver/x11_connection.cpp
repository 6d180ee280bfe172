/*
 * Owns one Xlib display; when the open fails it stays null and nothing is closed.
 */
#include "saver/x11_connection.h"

#include <X11/Xlib.h>

X11Connection::X11Connection(const char* displayName) : display_(XOpenDisplay(displayName)) {}

X11Connection::~X11Connection() {
    if (display_) XCloseDisplay(display_);
}
