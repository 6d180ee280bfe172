#include "platform/input/user_compose_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> userComposePaths() {
    std::vector<std::string> paths;
    if (const char* named = std::getenv("XCOMPOSEFILE")) paths.push_back(named);
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        paths.push_back(std::string(config) + "/XCompose");
    else if (home)
        paths.push_back(std::string(home) + "/.config/XCompose");
    if (home) paths.push_back(std::string(home) + "/.XCompose");
    return paths;
}

} // namespace

std::optional<std::string> readUserComposeFile() {
    for (const std::string& path : userComposePaths()) {
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    return std::nullopt;
}
