#pragma once

#include <string>

// Programs name files as their authors' systems did: "\" or "/" between components and
// any letter case. The host path for such a name: separators become "/", and when the
// name does not exist as written, every component that does not exist is looked for in
// its folder without regard to letter case (the first entry that matches is taken; a
// component that matches nothing stays as written, so names of files still to be made
// keep their case).
std::string resolveFileName(const std::string& name);

// True when the last component of the name holds a wildcard (* or ?).
bool hasWildcards(const std::string& name);
