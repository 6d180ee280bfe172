#include "platform/xfile/x_tokens.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// What each byte is to the lexer, looked up once a byte: numbers come by the million.
// The readers of values below are put inline into the loops over them: under emulation
// every call and return costs a look-up of the code to go on with, and position-
// independent code on i386 adds a call of its own to each function.
enum ByteClass : uint8_t { wordByte = 0, spaceByte = 1, delimiterByte = 2 };

struct ByteClasses {
    uint8_t of[256] = {};
    constexpr ByteClasses() {
        for (int c = 0; c <= ' '; ++c) of[c] = spaceByte;
        of[0x7F] = spaceByte;
        for (const char* d = "{}[]()<>;,\""; *d; ++d) of[static_cast<uint8_t>(*d)] = delimiterByte;
    }
};

constexpr ByteClasses byteClasses;

[[gnu::always_inline]] inline bool isSpace(uint8_t c) { return byteClasses.of[c] == spaceByte; }
[[gnu::always_inline]] inline bool endsWord(uint8_t c) { return byteClasses.of[c] != wordByte; }
[[gnu::always_inline]] inline bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
constexpr double exactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int mostExactTens = 22;
constexpr uint64_t largestExactInteger = uint64_t(1) << 53;

// Without the x87 conversion that a 64-bit integer gets on i386: value <= 2^53, so both
// halves and their sum are exact.
[[gnu::always_inline]] inline double exactDouble(uint64_t value) {
    if (value <= 0x7FFFFFFF) return static_cast<int32_t>(value);
    const auto high = static_cast<uint32_t>(value >> 32), low = static_cast<uint32_t>(value);
    return high * 4294967296.0 + low;
}

// Adds the digits from `at` on to value, a decimal place each; where they stop. Past nine
// digits value wraps: callers count the digits and read long runs with wideDigits.
[[gnu::always_inline]] inline const uint8_t* takeDigits(const uint8_t* at, const uint8_t* end,
                                                        uint32_t& value) {
    for (; at < end; ++at) {
        const uint32_t digit = *at - uint32_t('0');
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    return at;
}

// The digits from `at` to `end` (a point among them skipped), at most 19 of them.
uint64_t wideDigits(const uint8_t* at, const uint8_t* end) {
    uint64_t value = 0;
    for (; at < end; ++at)
        if (*at != '.') value = value * 10 + (*at - '0');
    return value;
}

// Digits alone up to 4294967295, ending the word: how counts and indices are written.
[[gnu::always_inline]] inline bool readPlainDword(const uint8_t* at, const uint8_t* end,
                                                  uint32_t& value, const uint8_t*& stop) {
    const uint8_t* const first = at;
    uint32_t narrow = 0;
    at = takeDigits(at, end, narrow);
    const size_t digits = static_cast<size_t>(at - first);
    if (digits == 0 || digits > 10 || (at < end && !endsWord(*at))) return false;
    if (digits == 10) {
        const uint64_t wide = wideDigits(first, at);
        if (wide > 0xFFFFFFFF) return false;
        narrow = static_cast<uint32_t>(wide);
    }
    value = narrow;
    stop = at;
    return true;
}

// A number in the forms numbers are written in nearly always: [sign] digits, or [sign]
// [digits] . [digits] with at least one digit; at most 19 digits in all.
struct PlainNumber {
    uint64_t digits = 0; // all of them, as one integer
    int decimals = 0;    // how many of them follow the point
    bool point = false;
    bool negative = false;
};

// Reads such a number in one pass, where it makes the whole word; false for anything
// else, which the general reading takes.
[[gnu::always_inline]] inline bool readPlainNumber(const uint8_t* at, const uint8_t* end,
                                                   PlainNumber& number, const uint8_t*& stop) {
    number.negative = at < end && *at == '-';
    if (at < end && (*at == '-' || *at == '+')) ++at;
    const uint8_t* const first = at;
    uint32_t narrow = 0;
    at = takeDigits(at, end, narrow);
    size_t digits = static_cast<size_t>(at - first), decimals = 0;
    number.point = at < end && *at == '.';
    if (number.point) {
        const uint8_t* const fraction = ++at;
        at = takeDigits(at, end, narrow);
        decimals = static_cast<size_t>(at - fraction);
        digits += decimals;
    }
    if (digits == 0 || digits > 19 || (at < end && !endsWord(*at))) return false;
    number.digits = digits <= 9 ? narrow : wideDigits(first, at);
    number.decimals = static_cast<int>(decimals);
    stop = at;
    return true;
}

// The value that the general reading gives, where one rounding gives it: digits that a
// double holds exactly divided by an exact power of ten are rounded once, and so
// correctly. False for the rest.
[[gnu::always_inline]] inline bool exactValue(const PlainNumber& number, double& value) {
    if (number.digits > largestExactInteger || number.decimals > mostExactTens) return false;
    const double magnitude = exactDouble(number.digits) / exactTens[number.decimals];
    value = number.negative ? -magnitude : magnitude;
    return true;
}

// As the general reading gives it: an integer as it is, a decimal by exactValue.
bool numberOf(const PlainNumber& plain, XNumber& number) {
    if (plain.point) {
        number.kind = XTokenKind::Float;
        return exactValue(plain, number.number);
    }
    if (plain.digits > static_cast<uint64_t>(INT64_MAX)) return false;
    number.kind = XTokenKind::Integer;
    const auto magnitude = static_cast<int64_t>(plain.digits);
    number.integer = plain.negative ? -magnitude : magnitude;
    return true;
}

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
        if (!skipSeparators()) return false;
        const size_t start = at_;
        number.offset = start;
        PlainNumber plain;
        const uint8_t* stop = nullptr;
        if (readPlainNumber(bytes_ + start, bytes_ + size_, plain, stop) &&
            numberOf(plain, number)) {
            at_ = static_cast<size_t>(stop - bytes_);
            return true;
        }
        const std::string_view text = wordAt(start);
        if (text.empty() || !readNumberWord(text, start, number)) return false;
        at_ = start + text.size();
        return true;
    }

    // FLOATs and DWORDs written plainly go straight into the block; the first value
    // written otherwise, or that the member cannot take, is left to the general way.
    size_t nextRawValues(XValueType type, uint8_t* to, size_t count) override {
        if (type == XValueType::Float)
            return rawValues<float>(to, count,
                                    [this](float& value) { return nextPlainFloat(value); });
        if (type == XValueType::Dword)
            return rawValues<uint32_t>(to, count,
                                       [this](uint32_t& value) { return nextPlainDword(value); });
        return 0;
    }

    // Faces as exporters write them ("3;0,1,2;,"), a run at a time; a run written
    // otherwise is left whole to the general way.
    size_t nextRawDwordRuns(std::vector<uint8_t>& data, size_t count) override {
        size_t used = data.size(), runs = 0;
        for (; runs < count; ++runs) {
            const size_t start = at_;
            if (!appendPlainRun(data, used)) {
                at_ = start;
                break;
            }
        }
        data.resize(used);
        return runs;
    }

    size_t offset() const override { return at_; }

private:
    // Spaces, comments and the separators between values; false at the end of the bytes.
    [[gnu::always_inline]] bool skipSeparators() {
        for (;;) {
            skipSpaceAndComments();
            if (at_ == size_) return false;
            if (bytes_[at_] != ';' && bytes_[at_] != ',') return true;
            ++at_;
        }
    }

    template <typename T, typename Read> size_t rawValues(uint8_t* to, size_t count, Read read) {
        size_t done = 0;
        for (; done < count; ++done, to += sizeof(T)) {
            const size_t start = at_;
            T value;
            if (!read(value)) {
                at_ = start;
                break;
            }
            std::memcpy(to, &value, sizeof value);
        }
        return done;
    }

    [[gnu::always_inline]] bool nextPlainDword(uint32_t& value) {
        if (!skipSeparators()) return false;
        const uint8_t* stop = nullptr;
        if (!readPlainDword(bytes_ + at_, bytes_ + size_, value, stop)) return false;
        at_ = static_cast<size_t>(stop - bytes_);
        return true;
    }

    // Rounded once to a double and once to a float, as the general reading does; plain
    // numbers lie far inside float's range.
    [[gnu::always_inline]] bool nextPlainFloat(float& value) {
        if (!skipSeparators()) return false;
        PlainNumber plain;
        const uint8_t* stop = nullptr;
        if (!readPlainNumber(bytes_ + at_, bytes_ + size_, plain, stop)) return false;
        double exact = 0;
        if (plain.point) {
            if (!exactValue(plain, exact)) return false;
        } else {
            if (plain.digits > largestExactInteger) return false;
            exact = plain.negative ? -exactDouble(plain.digits) : exactDouble(plain.digits);
        }
        value = static_cast<float>(exact);
        at_ = static_cast<size_t>(stop - bytes_);
        return true;
    }

    // Grows the block in steps, not a run at a time; the caller cuts it to what it used.
    [[gnu::always_inline]] bool appendPlainRun(std::vector<uint8_t>& data, size_t& used) {
        uint32_t values = 0;
        // A count that the rest of the file cannot hold is the general way's to report.
        if (!nextPlainDword(values) || values > size_ - at_) return false;
        const size_t bytes = 4 * (static_cast<size_t>(values) + 1);
        if (data.size() - used < bytes) data.resize(std::max(used + bytes, 2 * data.size()));
        uint8_t* to = data.data() + used;
        std::memcpy(to, &values, 4);
        for (uint32_t index = 1; index <= values; ++index) {
            uint32_t value = 0;
            if (!nextPlainDword(value)) return false;
            std::memcpy(to + 4 * index, &value, 4);
        }
        used += bytes;
        return true;
    }

    [[gnu::always_inline]] void skipSpaceAndComments() {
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
        while (end < size_ && !endsWord(bytes_[end])) ++end;
        return {reinterpret_cast<const char*>(bytes_) + start, end - start};
    }

    // A name or a number.
    XToken& word(XToken& token) {
        const std::string_view text = wordAt(at_);
        token.text.assign(text);
        XNumber number;
        if (text == "...") {
            token.kind = XTokenKind::Ellipsis;
        } else if (readNumberWord(text, at_, number)) {
            token.kind = number.kind;
            token.integer = number.integer;
            token.number = number.number;
        } else {
            token.kind = XTokenKind::Name;
        }
        at_ += text.size();
        return token;
    }

    // Any number the grammar allows, as the whole word; false for a name.
    static bool readNumberWord(std::string_view text, size_t offset, XNumber& number) {
        if (isIntegerWord(text) && parseInteger(text, number.integer)) {
            number.kind = XTokenKind::Integer;
        } else if (isFloatWord(text)) {
            number.kind = XTokenKind::Float;
            number.number = parseFloat(text, offset);
        } else {
            return false;
        }
        return true;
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
