#pragma once

#include "platform/xfile/x_file.h"
#include "platform/xfile/x_template_ids.h"
#include "platform/xfile/x_templates.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// The tokens that both formats come down to. Keywords arrive as names ("template",
// "array", the type names) and are told apart by the parser where they may stand; the
// numbers of a binary list arrive one token each, so the parser never sees a list.
enum class XTokenKind {
    End,
    Name,
    String,
    Integer,
    Float,
    Guid,
    OpenBrace,
    CloseBrace,
    OpenBracket,
    CloseBracket,
    Semicolon,
    Comma,
    Ellipsis,
    Other, // punctuation that no rule of the grammar uses
};

struct XToken {
    XTokenKind kind = XTokenKind::End;
    size_t offset = 0;   // of the token's first byte
    std::string text;    // of a name or a string; the spelling of a number in a text file
    int64_t integer = 0; // Integer
    double number = 0;   // Float
    XGuid guid;          // Guid
};

// A FLOAT member's value. Beyond float's range the conversion itself would be undefined:
// such values become infinities, as a rounding float unit would make them.
inline float narrowedFloat(double value) {
    constexpr float largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// How parsing ends early: thrown inside the parser, caught where the file is parsed.
struct XParseError {
    XFileError error;
    size_t offset;
    std::string detail;
};

// A number token without the rest of a token: data blocks are read by the million.
struct XNumber {
    XTokenKind kind = XTokenKind::Integer; // Integer or Float
    size_t offset = 0;
    int64_t integer = 0;
    double number = 0;
};

class XLexer {
public:
    virtual ~XLexer() = default;
    // End at the end of the bytes, again on every later call.
    virtual XToken next() = 0;
    // Skips separators (";" and ","); then, when the next token is a number, reads it as
    // next() would. False, with nothing but separators consumed, for any other token.
    virtual bool nextNumber(XNumber& number) = 0;
    // Up to count numbers as nextNumber reads them; how many, fewer when another token
    // comes first.
    virtual size_t nextNumbers(XNumber* numbers, size_t count) {
        size_t read = 0;
        while (read < count && nextNumber(numbers[read])) ++read;
        return read;
    }
    // Up to count values of the type written straight to `to` in their data block form,
    // where the file holds them that way already (a binary list of the type's kind and
    // size); how many. 0, with nothing consumed, where it does not: nextNumbers reads them.
    virtual size_t nextRawValues(XValueType, uint8_t*, size_t) { return 0; }
    // Up to count counted runs of DWORDs (a DWORD count, then that many DWORDs) appended
    // to data in their data block form, where the file holds each run whole inside a
    // binary integer list; how many. 0 where the next run is not held so: the general way
    // reads it.
    virtual size_t nextRawDwordRuns(std::vector<uint8_t>&, size_t) { return 0; }
    // Where the next token starts (or its first byte, a list number's).
    virtual size_t offset() const = 0;
};

// Both read the bytes after the 16-byte header; the bytes must outlive the lexer.
std::unique_ptr<XLexer> makeTextLexer(const uint8_t* bytes, size_t size, size_t start);
std::unique_ptr<XLexer> makeBinaryLexer(const uint8_t* bytes, size_t size, size_t start,
                                        int floatBytes);
