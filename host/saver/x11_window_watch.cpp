/*
 * Opens its own X connection, checks that the window exists and asks for its structure events.
 * Later calls drain the queue, looking for the window's DestroyNotify. Once that notice has been
 * seen, the gone flag stays set.
 */
#include "saver/x11_window_watch.h"

#include "saver/x11_errors_ignored.h"

X11WindowWatch::X11WindowWatch(unsigned long window) : window_(window) {
    if (!connection_) return;
    Display* display = connection_.display();
    const ErrorsIgnored errorsIgnored(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window_, &attributes)) return;
    XSelectInput(display, window_, StructureNotifyMask);
    // Looked at again after the selection: a window destroyed in between sends no notice.
    if (XGetWindowAttributes(display, window_, &attributes))
        size_ = Size{attributes.width, attributes.height};
}

int X11WindowWatch::fileDescriptor() const {
    return connection_ ? ConnectionNumber(connection_.display()) : -1;
}

bool X11WindowWatch::windowGone() {
    // Without a connection there is nothing to watch, so the window counts as gone.
    if (!connection_) return true;
    Display* display = connection_.display();
    // XPending also reads what has reached the socket, so one call consumes every queued event,
    // not only the first.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == window_) gone_ = true;
    }
    return gone_;
}
