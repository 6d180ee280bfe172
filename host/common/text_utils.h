#pragma once

#include <string>
#include <string_view>

// Blanks are spaces and tabs: what the settings file and the command line pad with.
std::string_view trimBlanks(std::string_view text);

std::string toUpperAscii(std::string_view text);

// Section, key and file names compare without regard to letter case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
