/*
 * Wraps one Xlib connection that lives as long as the object: the constructor opens it and throws
 * if it cannot, and the destructor closes it. Calls that change the server sync before they
 * return, so the test's next read sees their effect. The two screen scans list the root's children
 * and keep the viewable ones. They run under a scoped error handler, because another program's
 * windows may vanish between the listing and the next request.
 */
#include "support/x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <vector>

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_) throw std::runtime_error("cannot open display " + display);
}

XClient::~XClient() { XCloseDisplay(display_); }

XWindow XClient::root() const { return DefaultRootWindow(display_); }

XWindow XClient::createWindow(int width, int height) {
    const int screen = DefaultScreen(display_);
    const Window window =
        XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, width, height, 0,
                            BlackPixel(display_, screen), BlackPixel(display_, screen));
    XMapWindow(display_, window);
    // Waits until the server has processed the create and the map, so requests that follow find
    // the window.
    XSync(display_, False);
    return window;
}

void XClient::destroyWindow(XWindow window) {
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

std::vector<XWindow> XClient::children(XWindow window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<XWindow> result;
    // A failed query leaves the list empty; otherwise the Xlib-allocated array is copied and then
    // freed, and a window without children yields count 0.
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return result;
    result.assign(children, children + count);
    if (children) XFree(children);
    return result;
}

XWindow XClient::firstChild(XWindow window) {
    const std::vector<XWindow> all = children(window);
    return all.empty() ? 0 : all.front();
}

namespace {

int ignoreError(Display*, XErrorEvent*) { return 0; }

// The windows of another program can go at any moment; Xlib's own handler would end the test.
class ErrorsIgnored {
public:
    explicit ErrorsIgnored(Display* display)
        : display_(display), previous_(XSetErrorHandler(ignoreError)) {}
    ~ErrorsIgnored() {
        // Syncing before the old handler comes back makes errors from requests sent inside the
        // scope arrive while they are still ignored; it also flushes the events that
        // closeShownWindows queued.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

private:
    Display* display_;
    XErrorHandler previous_;
};

// Keeps only windows whose attributes can be read and whose state is viewable, i.e. mapped with
// every ancestor mapped; a window that has gone fails the read and is skipped.
std::vector<Window> shownTopLevelWindows(Display* display, const std::vector<XWindow>& all) {
    std::vector<Window> shown;
    for (const XWindow window : all) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            shown.push_back(window);
    }
    return shown;
}

} // namespace

std::vector<XWindow> XClient::shownWindowsNamed(const std::string& name) {
    const ErrorsIgnored errorsIgnored(display_);
    std::vector<XWindow> named;
    for (const Window window : shownTopLevelWindows(display_, children(root()))) {
        char* text = nullptr;
        if (XFetchName(display_, window, &text) && text && name == text) named.push_back(window);
        if (text) XFree(text);
    }
    return named;
}

void XClient::closeShownWindows() {
    const ErrorsIgnored errorsIgnored(display_);
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    for (const Window window : shownTopLevelWindows(display_, children(root()))) {
        // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW in its first 32-bit field; sent
        // with an empty event mask, X delivers it to the client that created the window.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
    }
}

bool XClient::isViewable(XWindow window, int width, int height) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable && attributes.width == width &&
           attributes.height == height;
}

std::vector<unsigned long> XClient::pixels(XWindow window, int width, int height) {
    std::vector<unsigned long> result;
    XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return result;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) result.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return result;
}

int XClient::screenSaverTimeout() {
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display_, &timeout, &interval, &blanking, &exposures);
    return timeout;
}

void XClient::setScreenSaverTimeout(int timeout) {
    int current = 0, interval = 0, blanking = 0, exposures = 0;
    // The current settings are read first so that only the timeout changes; interval, blanking and
    // exposures are written back as they were.
    XGetScreenSaver(display_, &current, &interval, &blanking, &exposures);
    XSetScreenSaver(display_, timeout, interval, blanking, exposures);
    XSync(display_, False);
}
