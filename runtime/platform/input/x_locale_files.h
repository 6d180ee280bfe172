#pragma once

#include <string>

// What the X libraries' folder of locale files says of a locale, read as they read it.

// The folder: the one that XLOCALEDIR names, else the one that they are installed with.
std::string xLocaleFolder();

// The name that locale.alias in the folder gives a locale ("POSIX" is "C", "C.UTF-8" is
// "en_US.UTF-8"): the alias of the name as written, else the alias of the name with its
// codeset (between its '.' and its '@') in lower case and without hyphens, as X spells
// codesets for the look-up ("en_US.utf-8" and "en_US.UTF8" as "en_US.utf8", which is
// "en_US.UTF-8"); the name itself where neither has one.
std::string xLocaleName(const std::string& folder, const std::string& locale);

// The path of X's compose table for a locale by the name that xLocaleName gives, as
// compose.dir in the folder names it; empty where it names none.
std::string xComposeFileOf(const std::string& folder, const std::string& xLocale);

// The codeset that X's tables for a locale, by the name that xLocaleName gives, are
// written in: the one that the name carries ("ISO8859-15" for "de_DE.ISO8859-15"), and for
// the C locale, the one name that carries none, ISO 8859-1.
std::string xLocaleCodeset(const std::string& xLocale);
