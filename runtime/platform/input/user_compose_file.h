#pragma once

#include <optional>
#include <string>

// The text of the user's compose file, found as the compose compiler finds it: the file
// that XCOMPOSEFILE names, else XCompose in the configuration folder ($XDG_CONFIG_HOME
// where it is a full path, else ~/.config), else ~/.XCompose; the first of them that can
// be opened. Nothing where none can.
std::optional<std::string> readUserComposeFile();
