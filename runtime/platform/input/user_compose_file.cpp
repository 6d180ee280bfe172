/*
 * Builds the candidate compose-file paths from the environment, in look-up order; an unset
 * variable adds no path.
 */
#include "platform/input/user_compose_file.h"

#include <cstdlib>

std::vector<std::string> userComposeFiles() {
    std::vector<std::string> paths;
    if (const char* named = std::getenv("XCOMPOSEFILE")) paths.push_back(named);
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is skipped, and the ~/.config form then needs HOME.
    if (config && config[0] == '/')
        paths.push_back(std::string(config) + "/XCompose");
    else if (home)
        paths.push_back(std::string(home) + "/.config/XCompose");
    if (home) paths.push_back(std::string(home) + "/.XCompose");
    return paths;
}
