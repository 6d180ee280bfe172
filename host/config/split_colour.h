#pragma once

#include <cstdint>
#include <string>

// A colour as the colour chooser gives it (red in the lowest byte, then green, then blue) into
// the three texts in which the settings store a colour, each with its sign place (" 255").
void splitColour(std::int32_t colour, std::string& red, std::string& green, std::string& blue);
