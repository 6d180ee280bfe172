#include "saver/display_check.h"

#include "saver/x11_connection.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kX11Platform = "xcb";

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Qt takes "-name" and "--name" alike.
bool isOption(std::string_view argument, std::string_view name) {
    if (argument.substr(0, 2) == "--") argument.remove_prefix(1);
    return argument.size() == name.size() + 1 && argument[0] == '-' && argument.substr(1) == name;
}

} // namespace

bool displayReachable(int argc, const char* const* argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && platform != kX11Platform) return true;
    if (isSet("WAYLAND_DISPLAY")) return true;
    const char* displayName = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (isOption(argv[i], "platform")) return true;
        if (isOption(argv[i], "display") && i + 1 < argc) displayName = argv[i + 1];
    }
    return bool(X11Connection(displayName));
}
