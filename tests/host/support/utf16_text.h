#pragma once

#include <string>
#include <string_view>

enum class ByteOrder { LittleEndian, BigEndian };
enum class Mark { With, Without };

// The bytes of a UTF-16 or UTF-32 file: its byte-order mark, then each unit of the text as it
// is. The units come from the compiler (u"...", U"..."), so that what is checked is not
// encoded by the code under test.
template <class Unit>
std::string unitBytes(std::basic_string_view<Unit> text, ByteOrder order, Mark mark) {
    std::string bytes;
    const auto append = [&bytes, order](char32_t unit) {
        for (std::size_t byte = 0; byte < sizeof(Unit); ++byte) {
            const std::size_t shift =
                8 * (order == ByteOrder::BigEndian ? sizeof(Unit) - 1 - byte : byte);
            bytes += static_cast<char>(unit >> shift & 0xFF);
        }
    };
    if (mark == Mark::With) append(0xFEFF);
    for (const Unit unit : text) append(unit);
    return bytes;
}

inline std::string utf16Bytes(std::u16string_view text, ByteOrder order, Mark mark = Mark::With) {
    return unitBytes(text, order, mark);
}

inline std::string utf32Bytes(std::u32string_view text, ByteOrder order, Mark mark = Mark::With) {
    return unitBytes(text, order, mark);
}
