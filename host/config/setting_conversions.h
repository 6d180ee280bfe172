#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the dialog's controls read the texts of the settings and write them back. The readings
// keep the forms runtime's rules that the settings file has always been written for.

// A check box or caption box is ticked only for exactly "True"; letter case counts.
bool isTrueText(std::string_view text);
std::string switchText(bool ticked);

// A slider's position: the text as a floating-point number, then the greatest whole number
// not above it ("25.9" gives 25, "-0.5" gives -1); a number beyond the 32-bit signed range
// gives the nearest end of that range, which lies beyond every slider's own. None for a text
// that is not a number or an empty text.
std::optional<std::int32_t> sliderPosition(std::string_view text);

// The same text taken to the nearest whole number instead, a half going to the even one
// ("10.5" gives 10, "11.5" gives 12).
std::optional<std::int32_t> roundedSliderPosition(std::string_view text);

// A text read as a switch the way a conversion to Boolean reads it: the words True and False
// in any letter case, or a number, true when it is not zero. None for any other text.
std::optional<bool> booleanValue(std::string_view text);

// The number at the start of a text; blanks, tabs and line feeds anywhere in it are skipped,
// and a text without a leading number reads as 0 ("128abc" gives 128, "abc" gives 0).
double leadingNumber(std::string_view text);

// The nearest 16-bit integer, a half going to the even one; none outside -32768..32767.
std::optional<std::int16_t> roundToInt16(double value);

// A colour value (red in the lowest byte) from its three component texts, each read as its
// leading number and rounded to a 16-bit integer; a component above 255 counts as 255 and one
// below 0 as 0. None when a component overflows 16 bits.
std::optional<std::int32_t> colourFromTexts(std::string_view red, std::string_view green,
                                            std::string_view blue);
