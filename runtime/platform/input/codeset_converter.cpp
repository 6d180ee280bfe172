/*
 * Converts text from a named codeset to UTF-8. Input already in UTF-8 is validated by hand; any
 * other codeset goes through an iconv descriptor opened once at construction and reset before each
 * text. On any failure, out is cut back to its length before the call.
 */
#include "platform/input/codeset_converter.h"

#include "platform/system/environment.h"

#include <iconv.h>

#include <cerrno>

namespace {

// iconv_open returns (iconv_t)-1 when it has no converter.
const auto unusable = reinterpret_cast<iconv_t>(-1);

// The length of the UTF-8 sequence that begins text[at], as the standard allows them (no
// overlong forms, surrogates or code points past U+10FFFF); 0 where none begins there.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    // Past the end of the text a byte reads as 0, which fails every continuation range, so a
    // truncated sequence gives 0.
    const auto byte = [&](std::size_t k) {
        return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
    };
    const auto follows = [&](std::size_t k, unsigned low, unsigned high) {
        return byte(k) >= low && byte(k) <= high;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    // C0 and C1 would be overlong forms. E0 80 80 fails (overlong; E0 needs A0 or more), ED A0 80
    // fails (a surrogate), and F4 90 80 80 fails (past U+10FFFF).
    if (lead >= 0xC2 && lead <= 0xDF) return follows(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool isUtf8(std::string_view text) {
    // Steps by each sequence's length; empty text is valid.
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        if (!(length = utf8Length(text, at))) return false;
    return true;
}

// The C library reads where its converters lie from the environment as it opens the first.
iconv_t openConverter(const std::string& codeset) {
    const EnvironmentReading reading;
    return iconv_open("UTF-8", codeset.c_str());
}

} // namespace

CodesetConverter::CodesetConverter(const std::string& codeset)
    : utf8_(codeset == "UTF-8"), converter_(utf8_ ? nullptr : openConverter(codeset)) {}

CodesetConverter::~CodesetConverter() {
    // Closes only a descriptor that iconv_open actually returned.
    if (!utf8_ && usable()) iconv_close(static_cast<iconv_t>(converter_));
}

bool CodesetConverter::usable() const {
    return utf8_ || static_cast<iconv_t>(converter_) != unusable;
}

bool CodesetConverter::appendUtf8(std::string_view text, std::string& out) {
    if (!usable()) return false;
    if (utf8_) {
        if (!isUtf8(text)) return false;
        out += text;
        return true;
    }
    const auto converter = static_cast<iconv_t>(converter_);
    // A codeset that shifts between states begins each text in its first state.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const std::size_t before = out.size();
    // A first guess of 4 output bytes per input byte plus 16; E2BIG doubles it.
    out.resize(before + text.size() * 4 + 16);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* next = out.data() + before;
    std::size_t outLeft = out.size() - before;
    // On E2BIG, in and inLeft have already moved past what was converted, so the loop resumes
    // there. Any other error, such as an invalid or incomplete sequence, fails the whole call.
    while (inLeft > 0 && iconv(converter, &in, &inLeft, &next, &outLeft) == std::size_t(-1)) {
        if (errno != E2BIG) {
            out.resize(before);
            return false;
        }
        // The offset is taken before the resize, which may move the buffer.
        const std::size_t written = std::size_t(next - out.data());
        out.resize(out.size() * 2);
        next = out.data() + written;
        outLeft = out.size() - written;
    }
    // Flushing writes any sequence that returns the output to its initial state.
    if (iconv(converter, nullptr, nullptr, &next, &outLeft) == std::size_t(-1)) {
        out.resize(before);
        return false;
    }
    // Trims the unused part of the guessed buffer.
    out.resize(std::size_t(next - out.data()));
    return true;
}
