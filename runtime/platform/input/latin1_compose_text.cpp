#include "platform/input/latin1_compose_text.h"

#include <cstddef>

namespace {

void appendUtf8(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        out += char(byte);
        return;
    }
    out += char(0xC0 | byte >> 6);
    out += char(0x80 | (byte & 0x3F));
}

bool isOctal(char c) { return c >= '0' && c <= '7'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte that the escape at text[at] (just past its backslash) stands for; at moves past
// it. An escape the compiler would not know stands for the character after the backslash.
unsigned char escapedByte(const std::string& text, std::size_t& at) {
    if (isOctal(text[at])) {
        unsigned value = 0;
        for (int digits = 0; digits < 3 && at < text.size() && isOctal(text[at]); ++digits)
            value = value * 8 + unsigned(text[at++] - '0');
        return static_cast<unsigned char>(value);
    }
    if ((text[at] == 'x' || text[at] == 'X') && at + 1 < text.size() &&
        hexValue(text[at + 1]) >= 0) {
        ++at;
        unsigned value = 0;
        for (int digits = 0; digits < 2 && at < text.size() && hexValue(text[at]) >= 0; ++digits)
            value = value * 16 + unsigned(hexValue(text[at++]));
        return static_cast<unsigned char>(value);
    }
    return static_cast<unsigned char>(text[at++]);
}

// The string that begins at text[at] (its opening quote), up to its closing quote or the
// end of its line; at moves past it.
void appendString(std::string& out, const std::string& text, std::size_t& at) {
    out += '"';
    ++at;
    while (at < text.size() && text[at] != '"' && text[at] != '\n') {
        unsigned char byte = static_cast<unsigned char>(text[at++]);
        if (byte == '\\' && at < text.size() && text[at] != '\n') byte = escapedByte(text, at);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += char(byte);
        } else if (byte < 0x20) {
            const char octal[] = {'\\', char('0' + (byte >> 6)), char('0' + (byte >> 3 & 7)),
                                  char('0' + (byte & 7))};
            out.append(octal, sizeof octal);
        } else {
            appendUtf8(out, byte);
        }
    }
    if (at < text.size() && text[at] == '"') out += text[at++];
}

} // namespace

std::string latin1ComposeTextAsUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    bool inComment = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '\n') inComment = false;
        if (c == '#') inComment = true;
        if (c == '"' && !inComment) {
            appendString(out, text, at);
            continue;
        }
        appendUtf8(out, static_cast<unsigned char>(c));
        ++at;
    }
    return out;
}
