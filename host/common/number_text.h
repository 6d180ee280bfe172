#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the settings file and the command line write them.

// A decimal number with an optional sign, fraction and exponent, blanks allowed around it.
// Hexadecimal, infinities and anything else give no number.
std::optional<double> readNumber(std::string_view text);

// The nearest 32-bit integer, a half going to the even one; none when out of range.
std::optional<std::int32_t> roundToInt32(double value);

// Decimal text with one leading sign place: a blank for zero and positive numbers, '-' for
// negative ones (" 1280", "-3").
std::string signedNumberText(long long value);
