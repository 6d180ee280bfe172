#pragma once

#include <cstdint>

// The Unicode character that a byte of a program's text stands for: text is
// Windows-1252. Bytes that code page leaves undefined give 0.
uint32_t windows1252ToUnicode(unsigned char byte);
// The byte of Windows-1252 that stands for a Unicode character; 0 for a character that the
// code page does not hold (and for U+0000), the C1 control codes among them.
unsigned char unicodeToWindows1252(uint32_t character);
