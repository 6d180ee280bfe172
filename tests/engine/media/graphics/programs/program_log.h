/* Results for the debug log as "name value" lines: programs have no C library to format
   numbers. */
#pragma once

#include "ember_commands.h"

/* "name value" in a buffer of the caller's. */
static inline char* formatValue(char* out, const char* name, int value) {
    char digits[12];
    int count = 0;
    int length = 0;
    unsigned magnitude = value < 0 ? 0u - (unsigned)value : (unsigned)value;
    while (*name) out[length++] = *name++;
    out[length++] = ' ';
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) out[length++] = '-';
    while (count) out[length++] = digits[--count];
    out[length] = 0;
    return out;
}

static inline void logValue(const char* name, int value) {
    char text[80];
    DebugLog(_ebStrConst(formatValue(text, name, value)));
}

static inline void logText(const char* text) { DebugLog(_ebStrConst(text)); }
