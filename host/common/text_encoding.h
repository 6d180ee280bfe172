#pragma once

#include <string>
#include <string_view>

// How a text file stores its characters, as its byte-order mark tells. The host works on 8-bit
// text (UTF-8 where it is not ASCII); a file is written back in the form it was read in.
enum class TextEncoding {
    Bytes,       // no mark: the bytes are the text
    Utf8,        // EF BB BF, then UTF-8
    Utf16Little, // FF FE, then UTF-16 units low byte first
    Utf16Big,    // FE FF, then UTF-16 units high byte first
};

struct DecodedText {
    TextEncoding encoding;
    std::string text; // without the mark
};

// UTF-16 becomes UTF-8. Half of a surrogate pair that has no other half becomes the 3-byte
// form of its own value, so that a line nobody changed is written back as it was; an odd
// last byte becomes U+FFFD.
DecodedText decodeText(std::string_view bytes);

// The text in the given form, its mark first. For UTF-16, a byte that does not belong to a
// UTF-8 character becomes U+FFFD.
std::string encodeText(std::string_view text, TextEncoding encoding);
