#pragma once

#include "saver/x11_connection.h"

#include <optional>

// Watches a window of another program (the preview window that the host is embedded in)
// through the host's own X connection, so its end is seen whatever the toolkit does.
class X11WindowWatch {
public:
    struct Size {
        int width;
        int height;
    };

    explicit X11WindowWatch(unsigned long window);

    // The window's size when the watch began; none when there is no such window.
    std::optional<Size> size() const { return size_; }
    // Readable when news of the window has arrived.
    int fileDescriptor() const;
    // Reads what has arrived; true once the window has been destroyed.
    bool windowGone();

private:
    X11Connection connection_;
    unsigned long window_;
    std::optional<Size> size_;
    bool gone_ = false;
};
