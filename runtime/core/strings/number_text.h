#pragma once

#include <string>

// The number/text conversions that every part of the engine shares: what a program
// prints, concatenates, reads from Data or converts with Int, Float and Str.

int stringToInt(const char* text);
// Decimal notation only: hexadecimal, "inf" and "nan" read as 0.
double stringToFloat(const char* text);
std::string intToString(int value);
// Fixed form such as "0.001", "3.14159" and "12345700.0" for moderate magnitudes,
// exponent form such as "1.5e+010" and "1.e-004" beyond them; six significant digits.
std::string floatToString(float value);
