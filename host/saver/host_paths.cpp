/*
 * Finds the host's folder through the /proc/self/exe link. If the link cannot be read the folder
 * is empty, and hostFile then gives "/name".
 */
#include "saver/host_paths.h"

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
