/*
 * Turns the lexer's tokens into declared templates and data objects of an XFile, throwing
 * XParseError at the first fault with the offset of the token last looked at. parseFile alternates
 * between template declarations, which go to the file's template set, and top-level objects. Each
 * object is allocated in the file's all_ list; its member values are packed in order into its
 * data_ bytes, with strings stored as indices into strings_, and its children and references go
 * into children_. One token of lookahead sits in peeked_, and every bulk path on the lexer is
 * taken only while it is empty, since otherwise the lexer already stands past that token.
 * References are linked by name or identifier only after the whole file is read.
 */
#include "platform/xfile/x_parser.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <unordered_map>

namespace {

// Copies the value's bytes as they lie in memory, so the target need not be aligned and the byte
// order is the machine's.
template <typename T> void put(uint8_t* to, T value) { std::memcpy(to, &value, sizeof value); }

// Grows the block by exactly the value's size and writes the value at the old end.
template <typename T> void append(std::vector<uint8_t>& data, T value) {
    const size_t at = data.size();
    data.resize(at + sizeof value);
    put(data.data() + at, value);
}

struct IntegerRange {
    int64_t low;
    int64_t high;
};

// Inclusive bounds that a value must meet after asSigned. Every type not listed, Sdword among
// them, gets the 32-bit signed range.
IntegerRange rangeOf(XValueType type) {
    switch (type) {
    case XValueType::Word: return {0, 0xFFFF};
    case XValueType::Dword: return {0, 0xFFFFFFFF};
    case XValueType::Char: return {-0x80, 0x7F};
    case XValueType::Uchar: return {0, 0xFF};
    case XValueType::Sword: return {-0x8000, 0x7FFF};
    default: return {-0x80000000LL, 0x7FFFFFFF};
    }
}

// A signed member may be written as the 32-bit pattern of a negative number (a binary
// file's integers are unsigned words).
int64_t asSigned(int64_t value) {
    // Example: 0xFFFFFFFF becomes -1 and 0x80000000 becomes -0x80000000. Values wider than 32 bits
    // stay as they are and fail the range check later.
    return value > 0x7FFFFFFF && value <= 0xFFFFFFFFLL ? value - 0x100000000LL : value;
}

// A name, then the identifier's 16 bytes: one key for a reference that gives both.
std::string identityKey(const std::string& name, const XGuid& id) {
    // The identifier's 16 bytes come first, so this fixed-length prefix keeps two different pairs
    // of name and identifier from producing the same key.
    std::string key(reinterpret_cast<const char*>(&id.data1), 4);
    key.append(reinterpret_cast<const char*>(&id.data2), 2);
    key.append(reinterpret_cast<const char*>(&id.data3), 2);
    key.append(reinterpret_cast<const char*>(id.data4), 8);
    return key + name;
}

} // namespace

// batch_ holds 256 numbers, the most that readRun asks the lexer for at once.
XParser::XParser(XFile& file, XLexer& lexer, size_t size)
    : file_(file), lexer_(lexer), size_(size), batch_(256) {}

void XParser::fail(XFileError error, const std::string& detail) const {
    throw XParseError{error, at_, detail};
}

void XParser::unexpected(const XToken& token, const std::string& what) const {
    // fail never returns, so the second call is reached only for tokens other than End.
    if (token.kind == XTokenKind::End)
        fail(XFileError::Truncated, "the file ends where " + what + " belongs");
    fail(XFileError::BadSyntax, what + " expected");
}

const XToken& XParser::peek() {
    // The lexer is advanced only when no token is waiting, so repeated peeks return the same
    // token. at_ follows whatever was peeked, which places any later fault at that token.
    if (!peeked_) peeked_ = lexer_.next();
    at_ = peeked_->offset;
    return *peeked_;
}

XToken XParser::next() {
    peek();
    // Moving the token out and clearing peeked_ makes the next peek pull a fresh token from the
    // lexer.
    XToken token = std::move(*peeked_);
    peeked_.reset();
    return token;
}

XToken XParser::expect(XTokenKind kind, const std::string& what) {
    XToken token = next();
    // unexpected never returns, so a returned token always has the kind that was asked for.
    if (token.kind != kind) unexpected(token, what);
    return token;
}

// A text file may name an object with digits alone.
bool XParser::peekIsName() {
    const XToken& token = peek();
    const bool isNumber = token.kind == XTokenKind::Integer || token.kind == XTokenKind::Float;
    // A number token qualifies only when it carries text.
    return token.kind == XTokenKind::Name || (isNumber && !token.text.empty());
}

bool XParser::peekIsKeyword(const char* keyword) {
    const XToken& token = peek();
    // The comparison ignores case, so "Template" and "ARRAY" are taken as keywords too.
    return token.kind == XTokenKind::Name && strcasecmp(token.text.c_str(), keyword) == 0;
}

// From the next token, or from just before it (its separators and spaces may count):
// looking at the token itself would cost a token per array, and arrays come by the
// hundred thousand (one per face).
size_t XParser::bytesLeft() const { return size_ - (peeked_ ? peeked_->offset : lexer_.offset()); }

void XParser::parseFile() {
    while (!peekIs(XTokenKind::End)) {
        if (peekIsKeyword("template"))
            parseTemplate();
        else if (peekIs(XTokenKind::Name))
            file_.topLevel_.push_back(parseObject());
        else
            unexpected(peek(), "a template or a data object");
    }
    // This runs after every object exists, so a reference may name an object that comes later in
    // the file.
    resolveReferences();
}

void XParser::parseTemplate() {
    // Drops the "template" keyword that parseFile already recognised.
    next();
    XTemplateDeclaration declaration;
    declaration.name = expect(XTokenKind::Name, "a template name").text;
    expect(XTokenKind::OpenBrace, "\"{\"");
    declaration.id = expect(XTokenKind::Guid, "the template's identifier").guid;
    // A bracketed restriction ends the member list, so anything after it other than "}" is a
    // syntax fault.
    while (!peekIs(XTokenKind::CloseBrace)) {
        if (peekIs(XTokenKind::OpenBracket)) {
            parseRestriction(declaration);
            break;
        }
        parseMember(declaration);
    }
    expect(XTokenKind::CloseBrace, "\"}\"");
    std::string problem;
    // The template set checks the declaration as a whole; problem carries the detail that is
    // reported with a refusal.
    const XFileError error = file_.templates_->declare(declaration, problem);
    if (error != XFileError::None) fail(error, problem);
}

void XParser::parseMember(XTemplateDeclaration& declaration) {
    XMemberDeclaration member;
    // An "array" prefix makes the member name and at least one bracketed size mandatory, while a
    // plain member may leave its name out.
    const bool isArray = peekIsKeyword("array");
    if (isArray) next();
    const XToken type = expect(XTokenKind::Name, "a member type");
    // Any type name that is not a primitive keyword makes an Object member, kept by typeName.
    if (const std::optional<XValueType> primitive = primitiveTypeNamed(type.text)) {
        member.type = *primitive;
    } else {
        member.type = XValueType::Object;
        member.typeName = type.text;
    }
    if (isArray || peekIs(XTokenKind::Name))
        member.name = expect(XTokenKind::Name, "a member name").text;
    if (isArray) {
        do {
            expect(XTokenKind::OpenBracket, "\"[\"");
            const XToken size = next();
            XDimensionDeclaration dimension;
            // A name sizes the array by another member's value. An integer fixes the size, limited
            // to what a DWORD holds.
            if (size.kind == XTokenKind::Name) {
                dimension.memberName = size.text;
            } else if (size.kind == XTokenKind::Integer) {
                if (size.integer < 0 || size.integer > 0xFFFFFFFFLL)
                    fail(XFileError::BadTemplate, "an array size out of range");
                dimension.count = static_cast<uint32_t>(size.integer);
            } else {
                unexpected(size, "an array size");
            }
            member.dimensions.push_back(dimension);
            expect(XTokenKind::CloseBracket, "\"]\"");
        } while (peekIs(XTokenKind::OpenBracket));
    }
    expect(XTokenKind::Semicolon, "\";\"");
    declaration.members.push_back(std::move(member));
}

void XParser::parseRestriction(XTemplateDeclaration& declaration) {
    // Drops the "[" that parseTemplate saw.
    next();
    if (peekIs(XTokenKind::Ellipsis)) {
        next();
        declaration.children = XChildRule::Open;
    } else {
        declaration.children = XChildRule::Restricted;
        // Commas are skipped wherever they stand, so "[A, B]" and "[A B]" give the same list; each
        // name may carry an identifier.
        while (!peekIs(XTokenKind::CloseBracket)) {
            if (peekIs(XTokenKind::Comma)) {
                next();
                continue;
            }
            XAllowedChild allowed;
            allowed.name = expect(XTokenKind::Name, "a template name").text;
            if (peekIs(XTokenKind::Guid)) allowed.id = next().guid;
            declaration.allowed.push_back(std::move(allowed));
        }
    }
    expect(XTokenKind::CloseBracket, "\"]\"");
}

// The objects that the parser is inside of wait on a stack of their own, not on the
// thread's: a file that nests deep takes no more of the stack than a flat one.
XDataObject* XParser::parseObject() {
    // openObject has already read the values of each object it returns, so this loop only sees
    // separators, children, references and closing braces.
    XDataObject* outermost = openObject(nullptr, 1);
    std::vector<XDataObject*> open{outermost};
    while (!open.empty()) {
        XDataObject& object = *open.back();
        switch (peek().kind) {
        case XTokenKind::Semicolon:
        case XTokenKind::Comma: next(); break;
        case XTokenKind::CloseBrace:
            next();
            // Closing the outermost object empties the stack and ends the loop.
            open.pop_back();
            break;
        case XTokenKind::OpenBrace:
            object.children_.push_back(parseReference(*object.template_));
            break;
        case XTokenKind::Name: {
            // The child is one level deeper than every object on the stack. For example, a child
            // of the outermost object gets depth 2, and that is how the depth limit applies
            // however the file nests.
            XDataObject* inner = openObject(object.template_, static_cast<int>(open.size()) + 1);
            XChild child;
            child.object_ = inner;
            // The child is entered in its parent before its own content is read, so children keep
            // file order.
            object.children_.push_back(std::move(child));
            open.push_back(inner);
            break;
        }
        case XTokenKind::Integer:
        case XTokenKind::Float:
        case XTokenKind::String:
            // Every value has already been read by openObject, so a value here is one beyond the
            // template's members.
            fail(XFileError::BadData,
                 object.template_->name + " holds more values than its members");
        default: unexpected(peek(), "a child or \"}\"");
        }
    }
    return outermost;
}

XDataObject* XParser::openObject(const XTemplate* parent, int depth) {
    // Both callers call this only while a Name token is waiting, so this token's text is the
    // template name.
    const XToken type = next();
    const XTemplate* found = file_.templates_->find(type.text);
    if (!found) fail(XFileError::UnknownTemplate, "unknown template " + type.text);
    // Only a nested object is checked against its parent's child rule; a top-level object has no
    // parent.
    if (parent && !parent->allowsChild(*found))
        fail(XFileError::NotAllowed, parent->name + " does not hold " + found->name);
    if (depth > XFile::maxObjectDepth) fail(XFileError::TooDeep, "data objects nest too deeply");
    // The file owns every object in all_, in the order they were opened. The returned pointer
    // stays valid while the list grows, because unique_ptr keeps the object in place.
    file_.all_.push_back(std::make_unique<XDataObject>());
    XDataObject& object = *file_.all_.back();
    object.template_ = found;
    // The name and the identifier are both optional, and the name may be a number token that
    // carries text.
    if (peekIsName()) object.name_ = next().text;
    expect(XTokenKind::OpenBrace, "\"{\"");
    if (peekIs(XTokenKind::Guid)) object.instanceId_ = next().guid;
    readValues(*found, object);
    return &object;
}

XChild XParser::parseReference(const XTemplate& parent) {
    // Drops the "{" that parseObject saw. A reference reads as "{ name }" or "{ name identifier
    // }".
    next();
    if (!parent.allowsReferences())
        fail(XFileError::NotAllowed, parent.name + " holds no references");
    if (!peekIsName()) unexpected(peek(), "the name of a data object");
    XChild child;
    child.isReference_ = true;
    // object_ is left for resolveReferences to fill once all objects are known.
    child.referenceName_ = next().text;
    if (peekIs(XTokenKind::Guid)) child.referenceId_ = next().guid;
    expect(XTokenKind::CloseBrace, "\"}\"");
    return child;
}

void XParser::readValues(const XTemplate& type, XDataObject& object) {
    // Kept only where a count needs them, and on the stack for the usual few members:
    // faces are read by the hundred thousand.
    constexpr size_t fewMembers = 16;
    int64_t few[fewMembers];
    std::vector<int64_t> many;
    int64_t* scalars = few;
    // Scalar slots are written only when the template countsArrays. A template with more than 16
    // members then moves them to the heap.
    if (type.countsArrays && type.members.size() > fewMembers) {
        many.resize(type.members.size());
        scalars = many.data();
    }
    for (size_t index = 0; index < type.members.size(); ++index) {
        const XMember& member = type.members[index];
        // This is the least number of values one element takes, so a claimed count can be compared
        // with the bytes left.
        const uint64_t elementValues = member.object ? member.object->leastValues : 1;
        uint64_t count = 1;
        for (const XDimension& dimension : member.dimensions) {
            const int64_t size =
                dimension.member >= 0 ? scalars[dimension.member] : dimension.count;
            if (size < 0) fail(XFileError::BadData, "a negative count");
            // Believed only when the rest of the file could hold that many values.
            const uint64_t claimed = static_cast<uint64_t>(size);
            // A zero count skips the check, which would divide by zero, and makes count zero.
            // Example: nFaces of 3 with MeshFace elements of leastValues 2 passes only while at
            // least 6 bytes remain. The check bounds count times claimed times elementValues by
            // bytesLeft, and that holds the products below within it.
            if (claimed != 0 && !fitsInFile(count, claimed, elementValues))
                fail(XFileError::BadData, "a count larger than the file can hold");
            count *= claimed;
        }
        const bool isScalar = member.dimensions.empty() && !member.object;
        // A run template is read as one flat run of count * elementValues values of its runType. A
        // primitive array other than strings goes to readRun directly, and a counted-run template
        // takes its own path. Everything else is read element by element: scalars, strings and
        // arrays of other templates.
        if (member.object && member.object->isRun) {
            readRun(member.object->runType, count * elementValues, object);
        } else if (!isScalar && member.type != XValueType::String && !member.object) {
            readRun(member.type, count, object);
        } else if (member.object && member.object->isCountedRun) {
            readCountedRuns(*member.object, count, object);
        } else {
            const size_t start = object.data_.size();
            for (uint64_t element = 0; element < count; ++element) {
                const int64_t value = readValue(member, object);
                // Only scalar integer values are kept, since only they can size a later array.
                if (type.countsArrays && isScalar) scalars[index] = value;
                // Once the first element is read its size is known, so room is reserved for the
                // rest.
                if (element == 0 && count > 1) reserveLikeFirst(object, start, count);
            }
        }
    }
}

// A binary file's faces come as one integer list: the lexer copies them in bulk, and
// only what it cannot take goes the general way.
void XParser::readCountedRuns(const XTemplate& type, uint64_t count, XDataObject& object) {
    // The first member is the count; the rest of each element is that many values of runType.
    const XValueType countType = type.members[0].type;
    const bool dwordRuns = countType == XValueType::Dword && type.runType == XValueType::Dword;
    const size_t start = object.data_.size();
    for (uint64_t element = 0; element < count; ++element) {
        // The lexer's bulk copy of DWORD runs is tried only while no token is waiting. It returns
        // how many whole elements it wrote, and when any remain, the code below reads the next
        // element the general way.
        if (dwordRuns && !peeked_) {
            const size_t raw =
                lexer_.nextRawDwordRuns(object.data_, static_cast<size_t>(count - element));
            element += raw;
            if (element == count) break;
        }
        XNumber number;
        // Without a plain number from the lexer, the element is read through its template like any
        // other object, and that path reports what is wrong with the token.
        if (peeked_ || !lexer_.nextNumber(number)) {
            readValues(type, object);
        } else {
            at_ = number.offset;
            // The count is both written into the block and used to size the run. Example: a face
            // "3;0,1,2" stores 3, then three DWORDs.
            const int64_t values = storeNumber(countType, number, object);
            if (values < 0) fail(XFileError::BadData, "a negative count");
            const uint64_t claimed = static_cast<uint64_t>(values);
            if (claimed != 0 && !fitsInFile(1, claimed, 1))
                fail(XFileError::BadData, "a count larger than the file can hold");
            readRun(type.runType, claimed, object);
        }
        if (element == 0 && count > 1) reserveLikeFirst(object, start, count);
    }
}

// Room for count elements the size of the first, so that an array of faces does not
// grow its block a face at a time; never more than the rest of the file could fill.
void XParser::reserveLikeFirst(XDataObject& object, size_t start, uint64_t count) const {
    constexpr uint64_t largestBlowUp = 8; // a one-digit DOUBLE and its separator
    // Example: a first face of 16 bytes and a count of 1000 want 16000 bytes, which are reserved
    // only while at least 2000 bytes of the file remain.
    const uint64_t wanted = (object.data_.size() - start) * count;
    if (wanted <= largestBlowUp * bytesLeft() && start + wanted <= object.data_.max_size())
        object.data_.reserve(static_cast<size_t>(start + wanted));
}

// Whether count * claimed elements of so many values each could still be in the file.
// Small factors, as in every face, are multiplied: a 64-bit division costs a call here.
bool XParser::fitsInFile(uint64_t count, uint64_t claimed, uint64_t elementValues) const {
    constexpr uint64_t small = 0x10000;
    // With every factor under 2^16 the product stays under 2^48, well inside 64 bits.
    if (count < small && claimed < small && elementValues < small)
        return count * claimed * elementValues <= bytesLeft();
    // Callers pass a nonzero claimed. Dividing keeps large counts from wrapping: count 1, claimed
    // 100000 and elementValues 3 need bytesLeft / 100000 / 3 to be at least 1.
    return count <= bytesLeft() / claimed / elementValues;
}

void XParser::readRun(XValueType type, uint64_t count, XDataObject& object) {
    const size_t size = valueBytes(type);
    const size_t start = object.data_.size();
    // The whole run is sized at once; callers have already checked count against the bytes left.
    object.data_.resize(start + count * size);
    uint8_t* to = object.data_.data() + start;
    XNumber* numbers = batch_.data();
    for (uint64_t done = 0; done < count;) {
        const size_t left = static_cast<size_t>(count - done);
        // The lexer may copy values straight into the block; it returns how many it wrote, and
        // zero falls through to number tokens.
        if (const size_t raw = peeked_ ? 0 : lexer_.nextRawValues(type, to, left)) {
            to += raw * size;
            done += raw;
            continue;
        }
        // At most batch_.size() numbers are asked for per call, so batch_ never grows.
        const size_t wanted = std::min(batch_.size(), left);
        const size_t read = peeked_ ? 0 : lexer_.nextNumbers(numbers, wanted);
        for (size_t index = 0; index < read; ++index, to += size) {
            at_ = numbers[index].offset;
            encodeNumber(type, numbers[index], to);
        }
        done += read;
        // A full batch may mean more numbers follow. A short one means the lexer stopped at
        // something it does not read this way.
        if (read == wanted) continue;
        // A token already looked at, or something other than a number: the general way
        // reads it or reports what is wrong with it.
        const XToken token = nextValue();
        if (token.kind == XTokenKind::String) fail(XFileError::BadData, "a number expected");
        encodeNumber(type, numberOf(token), to);
        to += size;
        ++done;
    }
}

int64_t XParser::readValue(const XMember& member, XDataObject& object) {
    // An object member's values are packed inline into the same block, after the members before
    // it; its result sizes nothing.
    if (member.type == XValueType::Object) {
        readValues(*member.object, object);
        return 0;
    }
    // The lexer's number path skips building a token. It is tried only while no token is waiting.
    if (member.type != XValueType::String && !peeked_) {
        XNumber number;
        if (lexer_.nextNumber(number)) {
            at_ = number.offset;
            return storeNumber(member.type, number, object);
        }
    }
    const XToken token = nextValue();
    if (member.type == XValueType::String) {
        if (token.kind != XTokenKind::String) fail(XFileError::BadData, "a string expected");
        // The block holds the string's index into strings_ as a 4-byte value, the size that
        // valueBytes gives strings.
        append(object.data_, static_cast<uint32_t>(object.strings_.size()));
        object.strings_.push_back(token.text);
        return 0;
    }
    if (token.kind == XTokenKind::String) fail(XFileError::BadData, "a number expected");
    return storeNumber(member.type, numberOf(token), object);
}

XNumber XParser::numberOf(const XToken& token) {
    // Copies the fields a number token shares with XNumber, so tokens and the lexer's numbers are
    // encoded by one function.
    XNumber number;
    number.kind = token.kind;
    number.offset = token.offset;
    number.integer = token.integer;
    number.number = token.number;
    return number;
}

int64_t XParser::storeNumber(XValueType type, const XNumber& number, XDataObject& object) {
    const size_t at = object.data_.size();
    // The return value is the integer stored, or zero for floating types.
    object.data_.resize(at + valueBytes(type));
    return encodeNumber(type, number, object.data_.data() + at);
}

size_t XParser::valueBytes(XValueType type) {
    // Float, Dword, Sdword and string indices fall to the default of 4 bytes.
    switch (type) {
    case XValueType::Word:
    case XValueType::Sword: return 2;
    case XValueType::Char:
    case XValueType::Uchar: return 1;
    case XValueType::Double: return 8;
    default: return 4;
    }
}

// Example: Sword with 0xFFFFFFFF becomes -1 and is stored as int16 -1. Sword with 0xFFFF stays
// 65535 and fails the range check. Uchar with -1 fails, because the pattern is reinterpreted only
// for signed types.
int64_t XParser::encodeNumber(XValueType type, const XNumber& number, uint8_t* to) const {
    if (type == XValueType::Float || type == XValueType::Double) {
        // Integers are converted only here: on i386 a 64-bit integer becomes a double
        // through the x87 unit, which costs a great deal under emulation.
        const double value =
            number.kind == XTokenKind::Float ? number.number : static_cast<double>(number.integer);
        if (type == XValueType::Float)
            put(to, narrowedFloat(value));
        else
            put(to, value);
        return 0;
    }
    // A Float token is refused for an integer type rather than truncated.
    if (number.kind != XTokenKind::Integer) fail(XFileError::BadData, "an integer expected");
    const bool isSigned =
        type == XValueType::Char || type == XValueType::Sword || type == XValueType::Sdword;
    const int64_t integer = isSigned ? asSigned(number.integer) : number.integer;
    const IntegerRange range = rangeOf(type);
    if (integer < range.low || integer > range.high)
        fail(XFileError::BadData, "an integer out of range");
    switch (type) {
    case XValueType::Word: put(to, static_cast<uint16_t>(integer)); break;
    case XValueType::Dword: put(to, static_cast<uint32_t>(integer)); break;
    case XValueType::Char: put(to, static_cast<int8_t>(integer)); break;
    case XValueType::Uchar: put(to, static_cast<uint8_t>(integer)); break;
    case XValueType::Sword: put(to, static_cast<int16_t>(integer)); break;
    default: put(to, static_cast<int32_t>(integer)); break;
    }
    return integer;
}

// Separators between values say nothing that the template does not: files differ in
// where they put them, so any number of them may stand anywhere.
XToken XParser::nextValue() {
    while (peekIs(XTokenKind::Semicolon) || peekIs(XTokenKind::Comma)) next();
    // Any token other than a value ends the members too soon. End means the bytes ran out;
    // anything else, such as "}" or a child's name, means the object held fewer values than its
    // template.
    XToken token = next();
    switch (token.kind) {
    case XTokenKind::Integer:
    case XTokenKind::Float:
    case XTokenKind::String: return token;
    case XTokenKind::End: fail(XFileError::Truncated, "the file ends inside a data object");
    default: fail(XFileError::BadData, "fewer values than the template's members");
    }
}

// Unnamed objects cannot be referenced and are skipped. When names, or pairs of name and
// identifier, repeat, emplace keeps the first object in all_, which is the one opened first.
void XParser::resolveReferences() {
    std::unordered_map<std::string, const XDataObject*> byName;
    std::unordered_map<std::string, const XDataObject*> byIdentity;
    for (const auto& object : file_.all_) {
        if (object->name_.empty()) continue;
        byName.emplace(object->name_, object.get());
        if (object->instanceId_)
            byIdentity.emplace(identityKey(object->name_, *object->instanceId_), object.get());
    }
    for (const auto& object : file_.all_) {
        for (XChild& child : object->children_) {
            if (!child.isReference_) continue;
            // A reference with an identifier matches only an object with the same name and
            // identifier; without one, only the name counts. A reference that matches nothing
            // keeps its object_ unchanged, and no fault is raised.
            const auto& index = child.referenceId_ ? byIdentity : byName;
            const auto found = index.find(
                child.referenceId_ ? identityKey(child.referenceName_, *child.referenceId_)
                                   : child.referenceName_);
            if (found != index.end()) child.object_ = found->second;
        }
    }
}
