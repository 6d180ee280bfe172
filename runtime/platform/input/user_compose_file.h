#pragma once

#include <string>
#include <vector>

// The files that may be the user's compose file, in the order that the compose compiler
// looks for them: the file that XCOMPOSEFILE names, XCompose in the configuration folder
// ($XDG_CONFIG_HOME where it is a full path, else ~/.config), ~/.XCompose. The user's file
// is the first of them that can be opened.
std::vector<std::string> userComposeFiles();
