#pragma once

#include <string>
#include <vector>

// Xlib's types, declared here so that Xlib's macros stay out of the tests.
struct _XDisplay;
using XWindow = unsigned long;

// The test's own connection to an X server, for making windows and reading its state.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    _XDisplay* display() const { return display_; }
    XWindow root() const;

    // A mapped top-level window of the given size.
    XWindow createWindow(int width, int height);
    void destroyWindow(XWindow window);
    // The first child of the window, or 0.
    XWindow firstChild(XWindow window);
    bool isViewable(XWindow window, int width, int height);
    std::vector<XWindow> children(XWindow window);
    // The window's pixels in 0xRRGGBB, row after row.
    std::vector<unsigned long> pixels(XWindow window, int width, int height);

    int screenSaverTimeout();
    void setScreenSaverTimeout(int timeout);

private:
    _XDisplay* display_;
};
