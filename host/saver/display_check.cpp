#include "saver/display_check.h"

#include "saver/x11_connection.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A Wayland display is a socket: WAYLAND_DISPLAY itself when it is a path, else that name in
// XDG_RUNTIME_DIR. A name left set after its compositor has gone leads nowhere, and Qt, which
// tries Wayland first where the name is set, then falls back to X11 alone.
bool waylandReachable() {
    // A connection handed over by the parent: nothing to look at beforehand.
    if (isSet("WAYLAND_SOCKET")) return true;
    if (!isSet("WAYLAND_DISPLAY")) return false;
    std::string path = std::getenv("WAYLAND_DISPLAY");
    if (path.front() != '/') {
        if (!isSet("XDG_RUNTIME_DIR")) return false;
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

bool displayReachable(int argc, const char* const* argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && platform != kX11Platform) return true;
    if (waylandReachable()) return true;
    const char* displayName = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (isOption(argv[i], "platform")) return true;
        if (isOption(argv[i], "display") && i + 1 < argc) displayName = argv[i + 1];
    }
    return bool(X11Connection(displayName));
}
