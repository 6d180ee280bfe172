#pragma once

#include "platform/xfile/x_file.h"
#include "platform/xfile/x_template_ids.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// How parsing ends early: thrown inside the parser, caught where the file is parsed.
struct XParseError {
    XFileError error;
    size_t offset;
    std::string detail;
};

class XLexer {
public:
    virtual ~XLexer() = default;
    // End at the end of the bytes, again on every later call.
    virtual XToken next() = 0;
    // Where the next token starts (or its first byte, a list number's).
    virtual size_t offset() const = 0;
};

// Both read the bytes after the 16-byte header; the bytes must outlive the lexer.
std::unique_ptr<XLexer> makeTextLexer(const uint8_t* bytes, size_t size, size_t start);
std::unique_ptr<XLexer> makeBinaryLexer(const uint8_t* bytes, size_t size, size_t start,
                                        int floatBytes);
