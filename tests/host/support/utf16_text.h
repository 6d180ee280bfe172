#pragma once

#include <string>
#include <string_view>

enum class ByteOrder { LittleEndian, BigEndian };
enum class Mark { With, Without };

// The bytes of a UTF-16 file: its byte-order mark, then each unit of the text as it is. The
// units come from the compiler (u"..."), so that what is checked is not encoded by the code
// under test.
inline std::string utf16Bytes(std::u16string_view text, ByteOrder order, Mark mark = Mark::With) {
    const bool big = order == ByteOrder::BigEndian;
    std::string bytes = mark == Mark::Without ? "" : big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += big ? high : low;
        bytes += big ? low : high;
    }
    return bytes;
}
