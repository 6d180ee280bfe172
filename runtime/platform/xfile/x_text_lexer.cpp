#include "platform/xfile/x_tokens.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

bool isSpace(uint8_t c) { return c <= ' ' || c == 0x7F; }
bool isDelimiter(uint8_t c) { return std::strchr("{}[]()<>;,\"", c) != nullptr && c != 0; }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[at]; false on anything else.
bool readHex(const std::string& text, size_t at, int digits, uint32_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = hexValue(text[at + i]);
        if (digit < 0) return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

// "3D82AB44-62DA-11cf-AB39-0020AF71E433"
bool parseGuid(const std::string& text, XGuid& guid) {
    if (text.size() != 36) return false;
    for (size_t dash : {8u, 13u, 18u, 23u})
        if (text[dash] != '-') return false;
    uint32_t data2 = 0, data3 = 0, byte = 0;
    if (!readHex(text, 0, 8, guid.data1) || !readHex(text, 9, 4, data2) ||
        !readHex(text, 14, 4, data3))
        return false;
    guid.data2 = static_cast<uint16_t>(data2);
    guid.data3 = static_cast<uint16_t>(data3);
    static const size_t byteAt[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, byteAt[i], 2, byte)) return false;
        guid.data4[i] = static_cast<uint8_t>(byte);
    }
    return true;
}

// Digits with an optional sign: the whole word, or nothing.
bool isIntegerWord(std::string_view word) {
    size_t at = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (at == word.size()) return false;
    for (; at < word.size(); ++at)
        if (!isDigit(word[at])) return false;
    return true;
}

// [sign] (digits [. digits] | . digits) [(e|E) [sign] digits]: the whole word.
bool isFloatWord(std::string_view word) {
    size_t at = word[0] == '-' || word[0] == '+' ? 1 : 0;
    size_t digits = 0;
    while (at < word.size() && isDigit(word[at])) ++at, ++digits;
    if (at < word.size() && word[at] == '.') {
        ++at;
        while (at < word.size() && isDigit(word[at])) ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        ++at;
        if (at < word.size() && (word[at] == '-' || word[at] == '+')) ++at;
        const size_t exponentStart = at;
        while (at < word.size() && isDigit(word[at])) ++at;
        if (at == exponentStart) return false;
    }
    return at == word.size();
}

class TextLexer : public XLexer {
public:
    TextLexer(const uint8_t* bytes, size_t size, size_t start)
        : bytes_(bytes), size_(size), at_(start) {}

    XToken next() override {
        skipSpaceAndComments();
        XToken token;
        token.offset = at_;
        if (at_ == size_) return token;
        switch (bytes_[at_]) {
        case '{': return punctuation(token, XTokenKind::OpenBrace);
        case '}': return punctuation(token, XTokenKind::CloseBrace);
        case '[': return punctuation(token, XTokenKind::OpenBracket);
        case ']': return punctuation(token, XTokenKind::CloseBracket);
        case ';': return punctuation(token, XTokenKind::Semicolon);
        case ',': return punctuation(token, XTokenKind::Comma);
        case '(':
        case ')':
        case '>': return punctuation(token, XTokenKind::Other);
        case '<': return guid(token);
        case '"': return string(token);
        default: return word(token);
        }
    }

    bool nextNumber(XNumber& number) override {
        for (;;) {
            skipSpaceAndComments();
            if (at_ == size_) return false;
            if (bytes_[at_] != ';' && bytes_[at_] != ',') break;
            ++at_;
        }
        const size_t start = at_;
        const std::string_view text = wordAt(start);
        number.offset = start;
        if (text.empty()) return false;
        if (isIntegerWord(text) && parseInteger(text, number.integer)) {
            number.kind = XTokenKind::Integer;
        } else if (isFloatWord(text)) {
            number.kind = XTokenKind::Float;
            number.number = parseFloat(text, start);
        } else {
            return false;
        }
        at_ = start + text.size();
        return true;
    }

    size_t offset() const override { return at_; }

private:
    void skipSpaceAndComments() {
        while (at_ < size_) {
            const uint8_t c = bytes_[at_];
            if (isSpace(c)) {
                ++at_;
            } else if (c == '#' || (c == '/' && at_ + 1 < size_ && bytes_[at_ + 1] == '/')) {
                while (at_ < size_ && bytes_[at_] != '\n') ++at_;
            } else {
                return;
            }
        }
    }

    XToken& punctuation(XToken& token, XTokenKind kind) {
        token.kind = kind;
        ++at_;
        return token;
    }

    // Ends at the next quote: a backslash is a folder separator in file names, not an
    // escape.
    XToken& string(XToken& token) {
        const void* close = std::memchr(bytes_ + at_ + 1, '"', size_ - at_ - 1);
        if (!close) throw XParseError{XFileError::Truncated, token.offset, "unterminated string"};
        const size_t end = static_cast<size_t>(static_cast<const uint8_t*>(close) - bytes_);
        token.kind = XTokenKind::String;
        token.text.assign(reinterpret_cast<const char*>(bytes_) + at_ + 1, end - at_ - 1);
        at_ = end + 1;
        return token;
    }

    XToken& guid(XToken& token) {
        static constexpr size_t longest = 64;
        const size_t limit = std::min(size_ - at_, longest);
        const void* close = std::memchr(bytes_ + at_, '>', limit);
        if (!close) {
            const XFileError error =
                limit < longest ? XFileError::Truncated : XFileError::BadSyntax;
            throw XParseError{error, token.offset, "unterminated identifier"};
        }
        const size_t end = static_cast<size_t>(static_cast<const uint8_t*>(close) - bytes_);
        std::string text(reinterpret_cast<const char*>(bytes_) + at_ + 1, end - at_ - 1);
        const size_t first = text.find_first_not_of(" \t\r\n");
        const size_t last = text.find_last_not_of(" \t\r\n");
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        if (!parseGuid(text, token.guid))
            throw XParseError{XFileError::BadSyntax, token.offset, "bad identifier <" + text + ">"};
        token.kind = XTokenKind::Guid;
        at_ = end + 1;
        return token;
    }

    // The word at a position: up to the next space or punctuation (at least one byte).
    std::string_view wordAt(size_t start) const {
        size_t end = start;
        while (end < size_ && !isSpace(bytes_[end]) && !isDelimiter(bytes_[end])) ++end;
        return {reinterpret_cast<const char*>(bytes_) + start, end - start};
    }

    // A name or a number.
    XToken& word(XToken& token) {
        const std::string_view text = wordAt(at_);
        token.text.assign(text);
        if (text == "...") {
            token.kind = XTokenKind::Ellipsis;
        } else if (isIntegerWord(text) && parseInteger(text, token.integer)) {
            token.kind = XTokenKind::Integer;
        } else if (isFloatWord(text)) {
            token.kind = XTokenKind::Float;
            token.number = parseFloat(text, at_);
        } else {
            token.kind = XTokenKind::Name;
        }
        at_ += text.size();
        return token;
    }

    // False when the value is too large for 64 bits: it is read as a float instead.
    static bool parseInteger(std::string_view text, int64_t& value) {
        const char* first = text.data();
        const char* last = first + text.size();
        if (*first == '+') ++first;
        return std::from_chars(first, last, value).ec == std::errc();
    }

    static double parseFloat(std::string_view text, size_t offset) {
        const char* first = text.data();
        const char* last = first + text.size();
        if (*first == '+') ++first;
        double value = 0;
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc() || result.ptr != last)
            throw XParseError{XFileError::BadData, offset, "number out of range"};
        return value;
    }

    const uint8_t* bytes_;
    size_t size_;
    size_t at_;
};

} // namespace

std::unique_ptr<XLexer> makeTextLexer(const uint8_t* bytes, size_t size, size_t start) {
    return std::make_unique<TextLexer>(bytes, size, start);
}
