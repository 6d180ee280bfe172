/*
 * Starts a window manager on the test display with a configuration of large title fonts, written
 * into a folder of its own. The constructor returns only once the manager has announced itself on
 * the root window.
 */
#include "support/window_manager.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace {

// Title fonts of 30 points give title bars of about 55 pixels.
constexpr const char* kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <font place="ActiveWindow"><size>30</size></font>
    <font place="InactiveWindow"><size>30</size></font>
  </theme>
</openbox_config>
)";

std::string writtenConfig(const TempFolder& folder) {
    const std::string config = folder.file("rc.xml");
    writeFile(config, kConfig);
    return config;
}

// A window manager that follows the common conventions says so on the root window.
bool managerAnswers(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Asks for one item of the check property; exactly one coming back means the manager has set
    // it.
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &remaining, &data) == Success &&
        count == 1;
    if (data) XFree(data);
    return found;
}

} // namespace

// The config file is written before the program is launched, as an argument in the construction of
// manager_.
WindowManager::WindowManager(const std::string& display)
    : manager_("openbox", {"--config-file", writtenConfig(configFolder_)}, {{"DISPLAY", display}}) {
    Display* connection = XOpenDisplay(display.c_str());
    const bool running = connection && waitUntil([&] { return managerAnswers(connection); });
    if (connection) XCloseDisplay(connection);
    if (!running) throw std::runtime_error("openbox did not start");
}
