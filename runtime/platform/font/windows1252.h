#pragma once

#include <cstdint>

// The Unicode character that a byte of a program's text stands for: text is
// Windows-1252. Bytes that code page leaves undefined give 0.
uint32_t windows1252ToUnicode(unsigned char byte);
