#include "config/split_colour.h"

#include "common/number_text.h"

// C++ division truncates towards zero and the remainder keeps the dividend's sign, so a
// negative value splits into the same texts as it always has.
void splitColour(std::int32_t colour, std::string& red, std::string& green, std::string& blue) {
    red = signedNumberText(colour % 256);
    green = signedNumberText((colour / 256) % 256);
    blue = signedNumberText((colour / 65536) % 256);
}
