/*
 * Answers questions about the process and its host from uname, /proc/self/exe, TMPDIR and getpid.
 */
#include "platform/system/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::string withTrailingSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

} // namespace

std::string operatingSystemName() {
    utsname names{};
    return uname(&names) == 0 ? names.sysname : "";
}

std::string executableFolder() {
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink does not end the text with a zero; a result that fills the buffer may be cut short,
    // so it counts as unknown, as does a failure.
    if (length <= 0 || size_t(length) >= path.size()) return "";
    const std::string executable(path.data(), size_t(length));
    // Cut after the last slash, which is kept: "/opt/game/run" gives "/opt/game/".
    return executable.substr(0, executable.rfind('/') + 1);
}

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return withTrailingSlash(folder && *folder ? folder : "/tmp");
}

int processId() { return int(getpid()); }
