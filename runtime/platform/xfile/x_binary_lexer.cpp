/*
 * Turns the bytes of a binary .x file, from a start past the header, into the tokens and numbers
 * that XLexer hands out. Token reads check the bytes left through need, which throws a Truncated
 * parse error. List elements were checked as a whole when their list began. An integer or float
 * list is the only state kept between calls: a list token sets listLeft_ and listFloats_, and
 * whichever of next, nextNumber, nextNumbers or the raw block readers comes next takes its
 * elements until listLeft_ is zero.
 */
#include "platform/xfile/x_tokens.h"

#include <algorithm>
#include <cstring>

namespace {

// The binary format's token codes, each a little-endian 16-bit word.
enum BinaryToken : uint16_t {
    tokenName = 1,
    tokenString = 2,
    tokenInteger = 3,
    tokenGuid = 5,
    tokenIntegerList = 6,
    tokenFloatList = 7,
    tokenOpenBrace = 10,
    tokenCloseBrace = 11,
    tokenOpenParen = 12,
    tokenCloseParen = 13,
    tokenOpenBracket = 14,
    tokenCloseBracket = 15,
    tokenOpenAngle = 16,
    tokenCloseAngle = 17,
    tokenDot = 18,
    tokenComma = 19,
    tokenSemicolon = 20,
    tokenTemplate = 31,
    tokenWord = 40,
    tokenDword = 41,
    tokenFloat = 42,
    tokenDouble = 43,
    tokenChar = 44,
    tokenUchar = 45,
    tokenSword = 46,
    tokenSdword = 47,
    tokenVoid = 48,
    tokenLpstr = 49,
    tokenUnicode = 50,
    tokenCstring = 51,
    tokenArray = 52,
};

// Keyword tokens become the names that a text file spells them with.
const char* keywordText(uint16_t token) {
    switch (token) {
    case tokenTemplate: return "template";
    case tokenWord: return "WORD";
    case tokenDword: return "DWORD";
    case tokenFloat: return "FLOAT";
    case tokenDouble: return "DOUBLE";
    case tokenChar: return "CHAR";
    case tokenUchar: return "UCHAR";
    case tokenSword: return "SWORD";
    case tokenSdword: return "SDWORD";
    case tokenVoid: return "VOID";
    case tokenLpstr: return "STRING";
    case tokenUnicode: return "UNICODE";
    case tokenCstring: return "CSTRING";
    case tokenArray: return "array";
    default: return nullptr;
    }
}

class BinaryLexer : public XLexer {
public:
    BinaryLexer(const uint8_t* bytes, size_t size, size_t start, int floatBytes)
        : bytes_(bytes), size_(size), at_(start), floatBytes_(floatBytes) {}

    // A list token yields no token of its own: startList reads its count and the loop goes round,
    // so this call returns the first element, or for an empty list the token after it. At the end
    // of the bytes the token comes back default-constructed apart from its offset.
    XToken next() override {
        for (;;) {
            XToken token;
            token.offset = at_;
            if (listLeft_ > 0) return listNumber(token);
            if (at_ == size_) return token;
            const uint16_t code = read16();
            switch (code) {
            case tokenName: return counted(token, XTokenKind::Name);
            case tokenString: return string(token);
            case tokenInteger:
                token.kind = XTokenKind::Integer;
                token.integer = read32();
                return token;
            case tokenGuid: return guid(token);
            case tokenIntegerList: startList(false, 4); continue;
            case tokenFloatList: startList(true, floatBytes_); continue;
            case tokenOpenBrace: return kind(token, XTokenKind::OpenBrace);
            case tokenCloseBrace: return kind(token, XTokenKind::CloseBrace);
            case tokenOpenBracket: return kind(token, XTokenKind::OpenBracket);
            case tokenCloseBracket: return kind(token, XTokenKind::CloseBracket);
            case tokenComma: return kind(token, XTokenKind::Comma);
            case tokenSemicolon: return kind(token, XTokenKind::Semicolon);
            case tokenOpenParen:
            case tokenCloseParen:
            case tokenOpenAngle:
            case tokenCloseAngle: return kind(token, XTokenKind::Other);
            case tokenDot: return ellipsis(token);
            default: return keyword(token, code);
            }
        }
    }

    // Separators are skipped. On any other token the position goes back before its code so that
    // next() reads it, and fewer than two bytes left ends the numbers without throwing.
    bool nextNumber(XNumber& number) override {
        for (;;) {
            number.offset = at_;
            if (listLeft_ > 0) {
                readListNumber(number);
                return true;
            }
            if (size_ - at_ < 2) return false;
            const size_t start = at_;
            switch (read16()) {
            case tokenSemicolon:
            case tokenComma: continue;
            case tokenInteger:
                number.kind = XTokenKind::Integer;
                number.integer = read32();
                return true;
            case tokenIntegerList: startList(false, 4); continue;
            case tokenFloatList: startList(true, floatBytes_); continue;
            default: at_ = start; return false;
            }
        }
    }

    // A list's numbers straight from its bytes, without a call per number.
    size_t nextNumbers(XNumber* numbers, size_t count) override {
        // Example with count 10, one loose integer, then a list of 4: nextNumber gives the
        // integer, then enters the list and gives its first element, a run takes the other 3, and
        // nextNumber is asked for the remaining 5 until it returns false.
        size_t read = 0;
        while (read < count) {
            if (listLeft_ == 0) {
                if (!nextNumber(numbers[read])) break;
                ++read;
                continue;
            }
            const size_t run = std::min<size_t>(count - read, listLeft_);
            for (size_t index = 0; index < run; ++index) {
                numbers[read + index].offset = at_;
                readListNumber(numbers[read + index]);
            }
            read += run;
        }
        return read;
    }

    // DWORDs from an integer list, FLOATs from a list of 4-byte floats: the block holds
    // them as the file does, in the machine's byte order.
    size_t nextRawValues(XValueType type, uint8_t* to, size_t count) override {
        // Only 4-byte elements are copied as they stand. Any other type, a file of 8-byte floats,
        // or a position not at or inside a list of the matching kind gives 0.
        const bool floats = type == XValueType::Float && floatBytes_ == 4;
        if (!floats && type != XValueType::Dword) return 0;
        if (!enterList(floats)) return 0;
        const size_t run = std::min<size_t>(count, listLeft_);
        takeWords(to, run);
        return run;
    }

    // The runs that the list holds whole are found first, so that the block grows once.
    size_t nextRawDwordRuns(std::vector<uint8_t>& data, size_t count) override {
        // Each run is a count word followed by that many words, and a run is taken only when it
        // lies wholly in the list. With 7 words left holding 2,a,b,3,c,d,e: 2 < 7 and 3 < 4, so 2
        // runs and 7 words are copied. A count that claims more than is left stops the scan, and
        // its words stay unread.
        if (!enterList(false)) return 0;
        size_t runs = 0, words = 0;
        while (runs < count && words < listLeft_) {
            const uint32_t values = wordAt(bytes_ + at_ + 4 * words);
            if (values >= listLeft_ - words) break;
            words += 1 + values;
            ++runs;
        }
        const size_t start = data.size();
        data.resize(start + 4 * words);
        takeWords(data.data() + start, words);
        return runs;
    }

    size_t offset() const override { return at_; }

private:
    // Compared with the bytes left rather than at_ plus bytes, so a huge claim cannot wrap around.
    void need(uint64_t bytes) const {
        if (bytes > size_ - at_)
            throw XParseError{XFileError::Truncated, at_, "the file ends inside a token"};
    }

    static uint32_t wordAt(const uint8_t* from) {
        // The top byte is widened before its shift: promoted to int, a byte of 128 or more shifted
        // by 24 would overflow.
        return from[0] | from[1] << 8 | from[2] << 16 | static_cast<uint32_t>(from[3]) << 24;
    }

    // Inside a list of the kind asked for, starting it when its token comes next.
    bool enterList(bool floats) {
        // The code is peeked, not read with read16, so a mismatch leaves the position unchanged
        // and throws nothing. Float lists come this way only when floatBytes_ is 4, hence 4-byte
        // elements.
        if (listLeft_ == 0) {
            if (size_ - at_ < 2) return false;
            const uint16_t code = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
            if (code != (floats ? tokenFloatList : tokenIntegerList)) return false;
            at_ += 2;
            startList(floats, 4);
        }
        return listFloats_ == floats;
    }

    // The next count 4-byte words of the list, in the machine's byte order.
    void takeWords(uint8_t* to, size_t count) {
        // From a local pointer: stores through `to` could alias the members.
        const uint8_t* from = bytes_ + at_;
        // There is no bounds check here: startList verified the whole list's bytes, and callers
        // pass at most listLeft_.
        for (size_t index = 0; index < count; ++index, from += 4, to += 4) {
            const uint32_t value = wordAt(from);
            std::memcpy(to, &value, 4);
        }
        at_ += 4 * count;
        listLeft_ -= static_cast<uint32_t>(count);
    }

    uint16_t read16() {
        need(2);
        const uint16_t value = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return value;
    }

    uint32_t read32() {
        need(4);
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[at_ + i];
        at_ += 4;
        return value;
    }

    uint64_t read64() {
        // The low word is read in its own statement so that it is certainly taken first, because
        // the two calls in one expression could run in either order.
        const uint64_t low = read32();
        return low | static_cast<uint64_t>(read32()) << 32;
    }

    static XToken& kind(XToken& token, XTokenKind kind) {
        token.kind = kind;
        return token;
    }

    XToken& counted(XToken& token, XTokenKind kind) {
        const uint32_t length = read32();
        // The length is checked before any text is copied, so a false length throws instead of
        // reading past the bytes.
        need(length);
        token.kind = kind;
        token.text.assign(reinterpret_cast<const char*>(bytes_) + at_, length);
        at_ += length;
        return token;
    }

    // A string is followed by the separator that ends its member; it says nothing more.
    XToken& string(XToken& token) {
        counted(token, XTokenKind::String);
        // Only a following semicolon or comma is swallowed. Anything else, or too few bytes, is
        // left for the next call.
        if (size_ - at_ >= 2) {
            const uint16_t code = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
            if (code == tokenSemicolon || code == tokenComma) at_ += 2;
        }
        return token;
    }

    XToken& guid(XToken& token) {
        token.kind = XTokenKind::Guid;
        token.guid.data1 = read32();
        token.guid.data2 = read16();
        token.guid.data3 = read16();
        need(8);
        std::memcpy(token.guid.data4, bytes_ + at_, 8);
        at_ += 8;
        return token;
    }

    // Only the whole claim is accepted: a count that the bytes cannot hold ends here,
    // before a single number is read.
    void startList(bool floats, int elementBytes) {
        const uint32_t count = read32();
        // The product is taken in 64 bits: a count of 2^30 with 8-byte floats needs 2^33 bytes,
        // which would wrap in 32.
        need(static_cast<uint64_t>(count) * static_cast<uint64_t>(elementBytes));
        listLeft_ = count;
        listFloats_ = floats;
    }

    XToken& listNumber(XToken& token) {
        XNumber number;
        readListNumber(number);
        token.kind = number.kind;
        token.integer = number.integer;
        token.number = number.number;
        return token;
    }

    void readListNumber(XNumber& number) {
        --listLeft_;
        if (!listFloats_) {
            number.kind = XTokenKind::Integer;
            number.integer = read32();
        } else if (floatBytes_ == 4) {
            const uint32_t bits = read32();
            float value = 0;
            std::memcpy(&value, &bits, 4);
            number.kind = XTokenKind::Float;
            number.number = value;
        } else {
            const uint64_t bits = read64();
            double value = 0;
            std::memcpy(&value, &bits, 8);
            number.kind = XTokenKind::Float;
            number.number = value;
        }
    }

    // "..." is three dot tokens; a dot means nothing else.
    XToken& ellipsis(XToken& token) {
        // next() has already read the first dot. Two more must follow, and the error points at the
        // first.
        if (read16() != tokenDot || read16() != tokenDot)
            throw XParseError{XFileError::BadSyntax, token.offset, "a dot outside \"...\""};
        token.kind = XTokenKind::Ellipsis;
        return token;
    }

    XToken& keyword(XToken& token, uint16_t code) {
        const char* text = keywordText(code);
        // Any code that has no case in next(), 4 or 8 for instance, ends up here and is reported
        // with its number.
        if (!text)
            throw XParseError{XFileError::BadSyntax, token.offset,
                              "unknown token " + std::to_string(code)};
        token.kind = XTokenKind::Name;
        token.text = text;
        return token;
    }

    const uint8_t* bytes_;
    size_t size_;
    size_t at_;
    int floatBytes_;
    // Elements of the current list not yet read; zero outside a list.
    uint32_t listLeft_ = 0;
    bool listFloats_ = false;
};

} // namespace

// The lexer keeps the pointer, not a copy, so the bytes must outlive it.
std::unique_ptr<XLexer> makeBinaryLexer(const uint8_t* bytes, size_t size, size_t start,
                                        int floatBytes) {
    return std::make_unique<BinaryLexer>(bytes, size, start, floatBytes);
}
