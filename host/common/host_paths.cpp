/*
 * Builds paths from the location of the running program, read through the /proc/self/exe link, and
 * accepts a folder setting only when it is an absolute path.
 */
#include "common/host_paths.h"

#include <algorithm>
#include <filesystem>

std::string hostFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return program.parent_path().string();
}

std::string hostFile(std::string_view name) {
    std::string path = hostFolder();
    path += '/';
    path += name;
    return path;
}

std::optional<std::string> settingFolder(std::string_view text) {
    std::string folder(text);
    // Backslashes are turned into slashes before the absolute check, so "\srv\themes" becomes
    // "/srv/themes" and is accepted.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty() || folder.front() != '/') return std::nullopt;
    return folder;
}
