#include "platform/font/windows1252.h"

namespace {

// 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr uint16_t highControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

uint32_t windows1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return highControls[byte - 0x80];
    return byte;
}

unsigned char unicodeToWindows1252(uint32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    // The C1 control codes are no entry of the table: its gaps hold 0.
    for (unsigned k = 0; k < 32; ++k)
        if (highControls[k] == character) return static_cast<unsigned char>(0x80 + k);
    return 0;
}
