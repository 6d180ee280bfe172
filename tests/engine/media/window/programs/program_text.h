/* Numbers as strings for DebugLog: programs have no C library to format them. */
#pragma once

#include "ember_commands.h"

static struct RuntimeString* numberText(int value) {
    static char text[16];
    char digits[12];
    int count = 0;
    unsigned magnitude = value < 0 ? 0u - (unsigned)value : (unsigned)value;
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    int length = 0;
    if (value < 0) text[length++] = '-';
    while (count) text[length++] = digits[--count];
    text[length] = 0;
    return _ebStrConst(text);
}
