// Whether the host finds a display to open its windows on, where the environment names a
// Wayland display: the socket that the name leads to must answer.
#include "saver/display_check.h"

#include "support/temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A Unix socket at the path that takes connections while it lives; closed, it leaves its file
// behind, as a compositor that crashed does.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0)
            ADD_FAILURE() << "cannot listen at " << path;
    }
    ~ListeningSocket() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

void setOrUnset(const char* variable, const std::optional<std::string>& value) {
    if (value)
        ::setenv(variable, value->c_str(), 1);
    else
        ::unsetenv(variable);
}

TEST(DisplayCheck, AWaylandDisplayCountsWhereItsSocketAnswers) {
    TempFolder runtime;
    ListeningSocket live(runtime.file("wayland-1"));
    ListeningSocket gone(runtime.file("wayland-2"));
    gone.close();
    struct Case {
        std::optional<std::string> waylandDisplay;
        std::optional<std::string> runtimeFolder;
        bool reachable;
    };
    const Case cases[] = {
        {"wayland-1", runtime.path(), true},  {runtime.file("wayland-1"), std::nullopt, true},
        {"wayland-2", runtime.path(), false}, {"wayland-3", runtime.path(), false},
        {"wayland-1", std::nullopt, false},   {std::nullopt, runtime.path(), false},
    };
    // No X server to fall back on, and nothing else that would let Qt decide.
    ::unsetenv("DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("WAYLAND_SOCKET");
    const char* const arguments[] = {"kaleidon", "/c"};
    for (const Case& check : cases) {
        setOrUnset("WAYLAND_DISPLAY", check.waylandDisplay);
        setOrUnset("XDG_RUNTIME_DIR", check.runtimeFolder);
        EXPECT_EQ(displayReachable(2, arguments), check.reachable)
            << "WAYLAND_DISPLAY " << check.waylandDisplay.value_or("unset") << ", XDG_RUNTIME_DIR "
            << check.runtimeFolder.value_or("unset");
    }
}

} // namespace
