#pragma once

#include <string>

// What the X libraries' folder of locale files says of a locale: the folder that
// XLOCALEDIR names, else the one that they are installed with, as the compose compiler
// looks it up.

// The name that X's locale.alias gives a locale ("POSIX" is "C", "C.UTF-8" is
// "en_US.UTF-8"); the name itself where it has no alias.
std::string xLocaleName(const std::string& locale);

// The path of X's compose table for a locale by the name that xLocaleName gives, as
// compose.dir names it; empty where it names none.
std::string xComposeFileOf(const std::string& xLocale);
