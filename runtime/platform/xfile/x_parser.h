#pragma once

#include "platform/xfile/x_file.h"
#include "platform/xfile/x_templates.h"
#include "platform/xfile/x_tokens.h"

#include <optional>
#include <vector>

// Reads templates and data objects from the tokens of either format into a file.
// Throws XParseError at the first fault.
class XParser {
public:
    XParser(XFile& file, XLexer& lexer, size_t size);

    void parseFile();

private:
    [[noreturn]] void fail(XFileError error, const std::string& detail) const;
    // Truncated at the end of the bytes, a syntax fault elsewhere.
    [[noreturn]] void unexpected(const XToken& token, const std::string& what) const;

    const XToken& peek();
    XToken next();
    XToken expect(XTokenKind kind, const std::string& what);
    bool peekIs(XTokenKind kind) { return peek().kind == kind; }
    bool peekIsName();
    bool peekIsKeyword(const char* keyword);
    // Bytes from the next token to the end: every value takes at least one.
    size_t bytesLeft() const;
    bool fitsInFile(uint64_t count, uint64_t claimed, uint64_t elementValues) const;
    void reserveLikeFirst(XDataObject& object, size_t start, uint64_t count) const;

    void parseTemplate();
    void parseMember(XTemplateDeclaration& declaration);
    void parseRestriction(XTemplateDeclaration& declaration);

    // A top-level data object with everything that it holds.
    XDataObject* parseObject();
    // A data object's name, identifier and values, up to its children; depth counts the
    // objects that it is inside of, itself included.
    XDataObject* openObject(const XTemplate* parent, int depth);
    XChild parseReference(const XTemplate& parent);
    void readValues(const XTemplate& type, XDataObject& object);
    // The value a scalar integer member took, for the arrays that it sizes.
    int64_t readValue(const XMember& member, XDataObject& object);
    // count numbers of one type, as a run of values or the members of run templates.
    void readRun(XValueType type, uint64_t count, XDataObject& object);
    // count objects of a counted-run template.
    void readCountedRuns(const XTemplate& type, uint64_t count, XDataObject& object);
    static XNumber numberOf(const XToken& token);
    int64_t storeNumber(XValueType type, const XNumber& number, XDataObject& object);
    static size_t valueBytes(XValueType type);
    // Checks the number against the type and writes it at to; the integer value it took.
    int64_t encodeNumber(XValueType type, const XNumber& number, uint8_t* to) const;
    XToken nextValue();
    void resolveReferences();

    XFile& file_;
    XLexer& lexer_;
    size_t size_;
    std::optional<XToken> peeked_;
    size_t at_ = 0;              // the offset of the last token looked at, for faults
    std::vector<XNumber> batch_; // what readRun reads into, made once
};
