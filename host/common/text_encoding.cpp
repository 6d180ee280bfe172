/*
 * Converts text-file bytes to UTF-8 and back. decodeText removes a byte-order mark, or without one
 * judges the form by where the zero bytes fall and whether the bytes are valid UTF-8, then widens
 * UTF-16 or Windows-1252 to UTF-8. encodeText reverses this for a readable form and puts the mark
 * back first. Both directions rest on utf8CharacterAt, which reads one UTF-8 character and accepts
 * surrogate halves, and appendUtf8, which writes one, so an unpaired half read from UTF-16 is
 * written back unchanged. The Windows-1252 table is used both ways: by index to decode and by
 * search to encode.
 */
#include "common/text_encoding.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// UTF-32's little-endian mark begins with UTF-16's, and is looked for first.
constexpr TextEncoding kMarkedEncodings[] = {TextEncoding::Utf8, TextEncoding::Utf32Little,
                                             TextEncoding::Utf32Big, TextEncoding::Utf16Little,
                                             TextEncoding::Utf16Big};

// The characters of Windows-1252's bytes 0x80 to 0x9F; the five bytes that it leaves unused
// stand for the control characters of the same value, as Windows reads them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastLowSurrogate = 0xDFFF;
constexpr char32_t kFirstBeyondUnits = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;

// Empty for every form that has no mark, so encodeText can begin its output with this whatever the
// form.
std::string_view markOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8: return "\xEF\xBB\xBF";
    case TextEncoding::Utf16Little: return "\xFF\xFE";
    case TextEncoding::Utf16Big: return "\xFE\xFF";
    // The explicit length keeps the zero bytes, which a view built from the bare literal would cut
    // off at the first zero.
    case TextEncoding::Utf32Little: return std::string_view("\xFF\xFE\0\0", 4);
    case TextEncoding::Utf32Big: return std::string_view("\0\0\xFE\xFF", 4);
    case TextEncoding::Bytes:
    case TextEncoding::Windows1252:
    case TextEncoding::Utf16LittleUnmarked:
    case TextEncoding::Utf16BigUnmarked:
    case TextEncoding::Unknown: break;
    }
    return {};
}

bool isUtf16(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16Little || encoding == TextEncoding::Utf16Big ||
           encoding == TextEncoding::Utf16LittleUnmarked ||
           encoding == TextEncoding::Utf16BigUnmarked;
}

// Only UTF-16 forms are asked, after isUtf16, so the UTF-32 forms need no case here.
bool isBigEndian(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16Big || encoding == TextEncoding::Utf16BigUnmarked;
}

bool isHighSurrogate(char32_t unit) {
    return unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate;
}

// The value is not checked, so a surrogate half takes the 3-byte branch and comes out in its
// 3-byte form. Example: U+00E9 gives 0xC0|(0xE9>>6) = C3, then 0x80|(0xE9&0x3F) = A9.
void appendUtf8(std::string& text, char32_t c) {
    const auto byte = [&text](char32_t bits) { text += static_cast<char>(bits); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < kFirstBeyondUnits) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [bytes, bigEndian](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    std::string text;
    text.reserve(bytes.size() / 2);
    std::size_t at = 0;
    // Stepping while a whole unit remains leaves a lone last byte for the check after the loop.
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t c = unitAt(at);
        // A high half followed by a low half joins into one character: D83D, DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. A high half without a following low half falls through
        // unchanged.
        if (isHighSurrogate(c) && at + 3 < bytes.size() && isLowSurrogate(unitAt(at + 2))) {
            c = kFirstBeyondUnits + ((c - kFirstHighSurrogate) << 10) +
                (unitAt(at + 2) - kFirstLowSurrogate);
            // Skips the low half just consumed; the loop step then moves past the pair.
            at += 2;
        }
        appendUtf8(text, c);
    }
    if (at < bytes.size()) appendUtf8(text, kReplacementCharacter);
    return text;
}

struct Character {
    char32_t value;
    std::size_t length;
};

// The UTF-8 character that starts at the byte; none when no character starts there. The
// 3-byte forms of surrogates count as characters: a decoded unpaired half comes back so.
std::optional<Character> utf8CharacterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return Character{lead, 1};
    Character c{};
    char32_t least = 0;
    // C0 and C1 are left out because they could only start overlong 2-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        c = {lead & 0x1Fu, 2};
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        c = {lead & 0x0Fu, 3};
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        c = {lead & 0x07u, 4};
        least = kFirstBeyondUnits;
    } else {
        return std::nullopt;
    }
    // Also keeps the continuation reads below inside the text.
    if (text.size() - at < c.length) return std::nullopt;
    for (std::size_t i = 1; i < c.length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c.value = c.value << 6 | (next & 0x3Fu);
    }
    // The lower bound rejects overlong forms: E0 80 80 decodes to 0, below 0x800. The upper bound
    // rejects F4 90 80 80, which decodes to 0x110000.
    if (c.value < least || c.value > kLastCharacter) return std::nullopt;
    return c;
}

bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto c = utf8CharacterAt(text, at);
        if (!c) return false;
        at += c->length;
    }
    return true;
}

TextEncoding eightBitEncoding(std::string_view bytes) {
    return isUtf8(bytes) ? TextEncoding::Bytes : TextEncoding::Windows1252;
}

// The form of a text without a mark, as its zero bytes show it, and its other bytes where it
// is 8-bit text.
TextEncoding unmarkedEncoding(std::string_view bytes) {
    // With no zero bytes the text can only be 8-bit.
    const auto zeros = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    if (zeros == 0) return eightBitEncoding(bytes);
    // UTF-16 needs whole units, so text of odd length with zero bytes goes straight to the last
    // test.
    if (bytes.size() % 2 == 0) {
        std::size_t lowFirst = 0;  // a character, then a zero byte
        std::size_t highFirst = 0; // a zero byte, then a character
        std::size_t zeroUnits = 0;
        for (std::size_t at = 0; at < bytes.size(); at += 2) {
            const bool firstZero = bytes[at] == '\0';
            const bool secondZero = bytes[at + 1] == '\0';
            if (firstZero && secondZero)
                ++zeroUnits;
            else if (secondZero)
                ++lowFirst;
            else if (firstZero)
                ++highFirst;
        }
        const std::size_t units = bytes.size() / 2;
        // Example: "A\0B\0" has 2 units, both a character then a zero, and no zero units, so 0 < 2
        // and 2*2 >= 2 make it little-endian.
        if (zeroUnits * 4 < units) {
            if (lowFirst * 2 >= units) return TextEncoding::Utf16LittleUnmarked;
            if (highFirst * 2 >= units) return TextEncoding::Utf16BigUnmarked;
        }
    }
    // Example: "A\0\0\0" has one zero unit out of 2, so the UTF-16 test is skipped. Its 3 zeros in
    // 4 bytes make 6 >= 4, so it is Unknown.
    return zeros * 2 >= bytes.size() ? TextEncoding::Unknown : eightBitEncoding(bytes);
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Bytes 0x80 to 0x9F take the table entry at their offset, and every other byte becomes
        // the character of the same value.
        appendUtf8(text, value >= 0x80 && value < 0xA0 ? kWindows1252High[value - 0x80] : value);
    }
    return text;
}

// The character that starts at the byte, or U+FFFD for a byte that starts none.
Character characterAt(std::string_view text, std::size_t at) {
    return utf8CharacterAt(text, at).value_or(Character{kReplacementCharacter, 1});
}

// The byte that stands for the character in Windows-1252; none for a character it lacks.
std::optional<char> windows1252Byte(char32_t c) {
    // These characters are their own bytes, which matches how windows1252ToUtf8 reads them.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    const auto* const end = std::end(kWindows1252High);
    const auto* const found = std::find(std::begin(kWindows1252High), end, c);
    if (found == end) return std::nullopt;
    // The position in the table gives the byte: the entry at index 3 stands for byte 0x83.
    return static_cast<char>(0x80 + (found - std::begin(kWindows1252High)));
}

void appendUnit(std::string& bytes, char32_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
}

void appendUtf16(std::string& bytes, std::string_view text, bool bigEndian) {
    // Two bytes per input byte is only an estimate: a 3-byte character gives one unit and a 4-byte
    // character gives two.
    bytes.reserve(bytes.size() + text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        const char32_t value = c.value;
        at += c.length;
        if (value < kFirstBeyondUnits) {
            appendUnit(bytes, value, bigEndian);
        } else {
            // U+1F600 less 0x10000 is 0xF600. Its top ten bits 0x3D give D83D and its low ten bits
            // 0x200 give DE00.
            appendUnit(bytes, kFirstHighSurrogate + ((value - kFirstBeyondUnits) >> 10), bigEndian);
            appendUnit(bytes, kFirstLowSurrogate + ((value - kFirstBeyondUnits) & 0x3FF),
                       bigEndian);
        }
    }
}

void appendWindows1252(std::string& bytes, std::string_view text) {
    bytes.reserve(bytes.size() + text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        at += c.length;
        // Each undecodable byte arrives as U+FFFD, which has no Windows-1252 byte, so it is
        // written as '?'.
        bytes += windows1252Byte(c.value).value_or('?');
    }
}

// The form named by the text's mark, which is taken off; none when the text has no mark.
std::optional<TextEncoding> takeMark(std::string_view& bytes) {
    for (const TextEncoding encoding : kMarkedEncodings) {
        const std::string_view mark = markOf(encoding);
        if (bytes.substr(0, mark.size()) != mark) continue;
        // The mark is removed from the caller's view, so later decoding sees only the text.
        bytes.remove_prefix(mark.size());
        return encoding;
    }
    return std::nullopt;
}

} // namespace

bool isReadable(TextEncoding encoding) {
    return encoding != TextEncoding::Utf32Little && encoding != TextEncoding::Utf32Big &&
           encoding != TextEncoding::Unknown;
}

const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Bytes: return "8-bit text";
    case TextEncoding::Windows1252: return "Windows-1252";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf16Little:
    case TextEncoding::Utf16LittleUnmarked: return "UTF-16 (little-endian)";
    case TextEncoding::Utf16Big:
    case TextEncoding::Utf16BigUnmarked: return "UTF-16 (big-endian)";
    case TextEncoding::Utf32Little: return "UTF-32 (little-endian)";
    case TextEncoding::Utf32Big: return "UTF-32 (big-endian)";
    case TextEncoding::Unknown: break;
    }
    return "an unknown encoding";
}

DecodedText decodeText(std::string_view bytes) {
    const auto marked = takeMark(bytes);
    const TextEncoding encoding = marked ? *marked : unmarkedEncoding(bytes);
    // An unreadable form comes back with empty text, so the caller learns only the form.
    if (!isReadable(encoding)) return {encoding, {}};
    if (isUtf16(encoding)) return {encoding, utf16ToUtf8(bytes, isBigEndian(encoding))};
    if (encoding == TextEncoding::Windows1252) return {encoding, windows1252ToUtf8(bytes)};
    // Bytes and UTF-8 need no conversion; for UTF-8 the mark is already gone.
    return {encoding, std::string(bytes)};
}

std::optional<char32_t> firstCharacterNotHeld(std::string_view text, TextEncoding encoding) {
    // Every other readable form is a form of Unicode, so only Windows-1252 can lack a character.
    if (encoding != TextEncoding::Windows1252) return std::nullopt;
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (!windows1252Byte(c.value)) return c.value;
        at += c.length;
    }
    return std::nullopt;
}

std::string encodeText(std::string_view text, TextEncoding encoding) {
    std::string bytes(markOf(encoding));
    if (isUtf16(encoding))
        appendUtf16(bytes, text, isBigEndian(encoding));
    else if (encoding == TextEncoding::Windows1252)
        appendWindows1252(bytes, text);
    else
        bytes += text;
    return bytes;
}

std::string utf8ForShowing(std::string_view text) {
    // Invalid UTF-8 is read byte by byte, so nothing makes the conversion fail.
    return isUtf8(text) ? std::string(text) : windows1252ToUtf8(text);
}
