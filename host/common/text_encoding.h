#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a text file stores its characters, as its byte-order mark tells, or without one as its
// zero bytes and its other bytes show. The host works on 8-bit text (UTF-8 where it is not
// ASCII); a file is written back in the form it was read in.
enum class TextEncoding {
    Bytes,               // no mark, UTF-8 (or ASCII alone): the bytes are the text
    Windows1252,         // no mark, 8-bit text that is not UTF-8, as files from Windows hold
    Utf8,                // EF BB BF, then UTF-8
    Utf16Little,         // FF FE, then UTF-16 units low byte first
    Utf16Big,            // FE FF, then UTF-16 units high byte first
    Utf16LittleUnmarked, // no mark, UTF-16 units low byte first
    Utf16BigUnmarked,    // no mark, UTF-16 units high byte first
    // Forms that the host does not read; a file in one of them must not be written.
    Utf32Little, // FF FE 00 00
    Utf32Big,    // 00 00 FE FF
    Unknown,     // no mark, at least every other byte zero, yet not UTF-16
};

bool isReadable(TextEncoding encoding);
// As a message names it.
const char* encodingName(TextEncoding encoding);

struct DecodedText {
    TextEncoding encoding;
    std::string text; // without the mark; empty for a form that the host does not read
};

// Without a mark, a text is UTF-16 when at least half of its units are a character of one
// byte beside a zero byte, in the same order, and fewer than a quarter are two zero bytes
// (which UTF-32 has in every other unit); 8-bit text with a few zero bytes stays 8-bit text,
// which is Windows-1252 where it is not UTF-8.
// UTF-16 and Windows-1252 become UTF-8. Half of a surrogate pair that has no other half
// becomes the 3-byte form of its own value, so that a line nobody changed is written back as
// it was; an odd last byte becomes U+FFFD. Each of Windows-1252's 256 bytes comes back as
// itself (its five unused bytes stand for the control characters of the same value).
DecodedText decodeText(std::string_view bytes);

// The first character of the text that the readable form cannot hold: none for every form
// but Windows-1252. A byte that does not belong to a UTF-8 character counts as U+FFFD.
std::optional<char32_t> firstCharacterNotHeld(std::string_view text, TextEncoding encoding);

// The text in the given readable form, its mark first where it has one. For UTF-16 and
// Windows-1252, a byte that does not belong to a UTF-8 character becomes U+FFFD; a character
// that the form cannot hold (see firstCharacterNotHeld) becomes '?', as the system's own
// conversion to its code page has it.
std::string encodeText(std::string_view text, TextEncoding encoding);

// Text for showing: the text itself where it is UTF-8, or else its bytes read as Windows-1252,
// the 8-bit text of files that come from there.
std::string utf8ForShowing(std::string_view text);
