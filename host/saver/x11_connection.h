#pragma once

// Xlib's display type, declared here so that Xlib's macros stay out of files that include Qt.
struct _XDisplay;

// A connection of the host's own to the X server that $DISPLAY (or the name given) names,
// closed with the object.
class X11Connection {
public:
    explicit X11Connection(const char* displayName = nullptr);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

private:
    _XDisplay* display_;
};
