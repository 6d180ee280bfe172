/*
 * Checks the 16-byte header of a .x file, then hands the bytes after it to the binary or text
 * lexer that the header names, and lets XParser build a new XFile from them. In parse, each parse
 * error and allocation failure is caught and becomes an XFileResult with an error code, offset and
 * detail, and no file.
 */
#include "platform/xfile/x_file.h"

#include "platform/files/whole_file.h"
#include "platform/xfile/x_parser.h"
#include "platform/xfile/x_templates.h"
#include "platform/xfile/x_tokens.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// "xof 0302txt 0032": magic, version, format, float size.
constexpr size_t headerSize = 16;

struct Header {
    bool binary = false;
    int floatBytes = 4;
};

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

Header readHeader(const uint8_t* bytes, size_t size) {
    const auto holds = [&](size_t at, const char* text) {
        return std::memcmp(bytes + at, text, 4) == 0;
    };
    // A file shorter than a header is Truncated when what it holds begins "xof " (an empty one
    // included), else NotXFile, at an offset equal to its size: "xof" alone gives Truncated at 3.
    if (size < headerSize) {
        const bool startsRight =
            size == 0 || std::memcmp(bytes, "xof ", std::min<size_t>(size, 4)) == 0;
        throw XParseError{startsRight ? XFileError::Truncated : XFileError::NotXFile, size,
                          "shorter than a header"};
    }
    if (!holds(0, "xof ")) throw XParseError{XFileError::NotXFile, 0, "no \"xof \" header"};
    // Any minor version of 3 passes: "0302" and "0303" alike.
    if (bytes[4] != '0' || bytes[5] != '3' || !isDigit(bytes[6]) || !isDigit(bytes[7]))
        throw XParseError{XFileError::NotXFile, 4, "a version other than 3"};
    Header header;
    if (holds(8, "tzip") || holds(8, "bzip"))
        throw XParseError{XFileError::Compressed, 8, "a compressed file"};
    if (holds(8, "bin "))
        header.binary = true;
    else if (!holds(8, "txt "))
        throw XParseError{XFileError::NotXFile, 8, "an unknown format"};
    if (holds(12, "0064"))
        header.floatBytes = 8;
    else if (!holds(12, "0032"))
        throw XParseError{XFileError::NotXFile, 12, "an unknown float size"};
    return header;
}

XFileResult failure(XFileError error, size_t offset, const std::string& detail) {
    XFileResult result;
    result.error = error;
    result.errorOffset = offset;
    result.errorDetail = detail;
    return result;
}

} // namespace

const XGuid& XDataObject::templateId() const { return template_->id; }

const std::string& XDataObject::templateName() const { return template_->name; }

XFile::XFile() : templates_(std::make_unique<XTemplateRegistry>()) {}

// It is defined here, where XTemplateRegistry is complete, so that the unique_ptr can delete it.
XFile::~XFile() = default;

XFileResult XFile::open(const std::string& hostPath) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(hostPath, bytes)) return failure(XFileError::CannotRead, 0, hostPath);
    return parse(bytes.data(), bytes.size());
}

XFileResult XFile::parse(const uint8_t* bytes, size_t size) {
    try {
        const Header header = readHeader(bytes, size);
        const std::unique_ptr<XLexer> lexer =
            header.binary ? makeBinaryLexer(bytes, size, headerSize, header.floatBytes)
                          : makeTextLexer(bytes, size, headerSize);
        // The file is handed out only once parseFile returns, and an exception discards it.
        std::unique_ptr<XFile> file(new XFile());
        XParser(*file, *lexer, size).parseFile();
        XFileResult result;
        result.file = std::move(file);
        return result;
    } catch (const XParseError& error) {
        return failure(error.error, error.offset, error.detail);
    } catch (const std::bad_alloc&) {
        // A container asked to grow past its limit (length_error) is reported as OutOfMemory at
        // offset 0, just as a failed allocation is.
        return failure(XFileError::OutOfMemory, 0, "out of memory");
    } catch (const std::length_error&) {
        return failure(XFileError::OutOfMemory, 0, "out of memory");
    }
}
