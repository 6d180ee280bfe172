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

    // The top-level windows on the screen (mapped) that bear the name given.
    std::vector<XWindow> shownWindowsNamed(const std::string& name);
    // Asks every top-level window on the screen to close, as a window manager's close
    // button does.
    void closeShownWindows();

    int screenSaverTimeout();
    void setScreenSaverTimeout(int timeout);

private:
    _XDisplay* display_;
};
