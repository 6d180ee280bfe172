/*
 * Maps type keywords to value types, then checks template declarations and registers them under
 * both name and identifier. For each template, declare works out the fewest values an object of it
 * takes and how deeply its member types nest. It also decides whether objects are a run of one
 * numeric type, or a count followed by that many numbers, so readers can take such data in bulk.
 * The constructor declares the standard templates in order, because a member typed by a template
 * resolves through find and therefore needs that template registered first. The registry owns
 * every template in templates_, and byName_ and byId_ hold non-owning pointers into it.
 */
#include "platform/xfile/x_templates.h"

#include <algorithm>
#include <strings.h>
#include <unordered_map>

namespace {

// Several keywords share one type: BYTE reads as Uchar, and LPSTR and CSTRING read as String.
struct TypeKeyword {
    const char* keyword;
    XValueType type;
};

// Scanned linearly and the first match wins. The Unsupported entries make those keywords
// recognised types, so that declare can reject such a member with its own message.
const TypeKeyword typeKeywords[] = {
    {"WORD", XValueType::Word},
    {"DWORD", XValueType::Dword},
    {"FLOAT", XValueType::Float},
    {"DOUBLE", XValueType::Double},
    {"CHAR", XValueType::Char},
    {"UCHAR", XValueType::Uchar},
    {"BYTE", XValueType::Uchar},
    {"SWORD", XValueType::Sword},
    {"SDWORD", XValueType::Sdword},
    {"STRING", XValueType::String},
    {"LPSTR", XValueType::String},
    {"CSTRING", XValueType::String},
    // Named by the format, not read here: wide text, 64-bit integers, raw bytes.
    {"UNICODE", XValueType::Unsupported},
    {"ULONGLONG", XValueType::Unsupported},
    {"BINARY", XValueType::Unsupported},
    {"BINARY_RESOURCE", XValueType::Unsupported},
    {"VOID", XValueType::Unsupported},
};

// The types that can size a later array or serve as a count: Float, Double, String, Object and
// Unsupported are excluded.
bool isInteger(XValueType type) {
    switch (type) {
    case XValueType::Word:
    case XValueType::Dword:
    case XValueType::Char:
    case XValueType::Uchar:
    case XValueType::Sword:
    case XValueType::Sdword: return true;
    default: return false;
    }
}

// Large enough for any count a file can back, small enough that products stay in 64 bits.
constexpr uint64_t valuesCap = uint64_t(1) << 31;

// With every addend and factor at most 2^31 and a count below 2^32, each sum or product stays
// below 2^63, and the final total fits in 32 bits.
uint64_t capped(uint64_t values) { return std::min(values, valuesCap); }

} // namespace

// Case is ignored, so "word" gives Word; a template name or any other unknown word gives nullopt.
std::optional<XValueType> primitiveTypeNamed(const std::string& keyword) {
    for (const TypeKeyword& entry : typeKeywords)
        if (strcasecmp(entry.keyword, keyword.c_str()) == 0) return entry.type;
    return std::nullopt;
}

// Under Restricted, an entry that carries an id matches on the id alone and ignores its name. An
// empty allowed list admits no child.
bool XTemplate::allowsChild(const XTemplate& child) const {
    switch (children) {
    case XChildRule::Closed: return false;
    case XChildRule::Open: return true;
    default:
        return std::any_of(allowed.begin(), allowed.end(), [&](const XAllowedChild& entry) {
            return entry.id ? *entry.id == child.id : entry.name == child.name;
        });
    }
}

// The standard declarations are declared in order, since each may use earlier ones as member
// types.
XTemplateRegistry::XTemplateRegistry() {
    std::string problem;
    for (const XTemplateDeclaration& declaration : standardTemplateDeclarations())
        declare(declaration, problem);
}

// Returns nullptr for an unknown name. The pointer stays valid while the registry lives, because
// templates_ only ever grows.
const XTemplate* XTemplateRegistry::find(const std::string& name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

// Orders by data1, data2, data3 and then the tail bytes. Two identifiers are equivalent only when
// all sixteen bytes match, which agrees with operator==.
bool XTemplateRegistry::IdOrder::operator()(const XGuid& a, const XGuid& b) const {
    if (a.data1 != b.data1) return a.data1 < b.data1;
    if (a.data2 != b.data2) return a.data2 < b.data2;
    if (a.data3 != b.data3) return a.data3 < b.data3;
    return std::lexicographical_compare(a.data4, a.data4 + 8, b.data4, b.data4 + 8);
}

// Every failure returns before byName_ or byId_ is touched, so a rejected declaration leaves the
// registry unchanged.
XFileError XTemplateRegistry::declare(const XTemplateDeclaration& declaration,
                                      std::string& problem) {
    if (declaration.name.empty()) {
        problem = "a template without a name";
        return XFileError::BadTemplate;
    }
    auto declared = std::make_unique<XTemplate>();
    XTemplate& result = *declared;
    result.name = declaration.name;
    result.id = declaration.id;
    result.children = declaration.children;
    result.allowed = declaration.allowed;
    uint64_t leastValues = 0;
    // A template without members is never a run.
    bool isRun = !declaration.members.empty();
    // A later member with a repeated name replaces the earlier one here, so a dimension refers to
    // the latest member of that name.
    std::unordered_map<std::string, size_t> earlier; // the last member of each name so far
    for (size_t index = 0; index < declaration.members.size(); ++index) {
        const XMemberDeclaration& member = declaration.members[index];
        XMember checked;
        checked.type = member.type;
        uint64_t elementValues = 1;
        if (member.type == XValueType::Unsupported) {
            problem = declaration.name + ": a member of a type that is not read";
            return XFileError::BadTemplate;
        }
        if (member.type == XValueType::Object) {
            checked.object = find(member.typeName);
            if (!checked.object) {
                problem = declaration.name + ": unknown member type " + member.typeName;
                return XFileError::UnknownTemplate;
            }
            // Each element must take input, or a count could spin without reading a byte.
            if (checked.object->leastValues == 0) {
                problem = declaration.name + ": member type " + member.typeName + " holds no data";
                return XFileError::BadTemplate;
            }
            // A template with only primitive members keeps depth 1; a member typed by a depth-2
            // template raises this one to 3.
            result.depth = std::max(result.depth, checked.object->depth + 1);
            elementValues = checked.object->leastValues;
        }
        bool counted = false;
        for (const XDimensionDeclaration& dimension : member.dimensions) {
            XDimension checkedDimension;
            if (dimension.memberName.empty()) {
                if (dimension.count == 0) {
                    problem = declaration.name + ": an array of no elements";
                    return XFileError::BadTemplate;
                }
                checkedDimension.count = dimension.count;
                // Constant dimensions multiply: FLOAT m[4][4] gives 1*4 and then 16, and a member
                // of a template with leastValues 3 sized [2] gives 6.
                elementValues = capped(elementValues * dimension.count);
            } else {
                // The current member enters earlier only after this loop, so a member can never
                // size its own array; the source must be an earlier scalar integer.
                const auto source = earlier.find(dimension.memberName);
                if (source == earlier.end() ||
                    !isInteger(declaration.members[source->second].type) ||
                    !declaration.members[source->second].dimensions.empty()) {
                    problem = declaration.name + ": no earlier integer member " +
                              dimension.memberName + " sizes the array";
                    return XFileError::BadTemplate;
                }
                checkedDimension.member = static_cast<int>(source->second);
                result.countsArrays = true;
                counted = true;
            }
            checked.dimensions.push_back(checkedDimension);
        }
        // A counted array adds nothing, because its count may be zero. For DWORD n; FLOAT v[n];
        // leastValues is 1.
        if (!counted) leastValues = capped(leastValues + elementValues);
        const bool numeric =
            checked.object ? checked.object->isRun : checked.type != XValueType::String;
        const XValueType type = checked.object ? checked.object->runType : checked.type;
        // runType still holds the previous member's type at this point. So FLOAT x; FLOAT y; stays
        // a Float run, while FLOAT then DWORD breaks it.
        isRun = isRun && numeric && !counted && (index == 0 || type == result.runType);
        result.runType = type;
        result.members.push_back(std::move(checked));
        if (!member.name.empty()) earlier[member.name] = index;
    }
    result.leastValues = static_cast<uint32_t>(leastValues);
    result.isRun = isRun;
    // Matches, for example, DWORD n; DWORD idx[n];: a scalar integer count followed by one
    // primitive, non-string array sized by member 0.
    if (!isRun && result.members.size() == 2) {
        const XMember& count = result.members[0];
        const XMember& values = result.members[1];
        result.isCountedRun = !count.object && isInteger(count.type) && count.dimensions.empty() &&
                              !values.object && values.type != XValueType::String &&
                              values.dimensions.size() == 1 && values.dimensions[0].member == 0;
        if (result.isCountedRun) result.runType = values.type;
    }
    // Checked after all members, since depth comes from the deepest member type.
    if (result.depth > maxTemplateDepth) {
        problem = declaration.name + ": member types nest too deeply";
        return XFileError::BadTemplate;
    }
    // The first declaration of an identifier stands: readers trust the layouts of the
    // standard templates, and files repeat those declarations in words of their own.
    const auto known = byId_.find(declaration.id);
    // The new name becomes an alias for the template already registered, and the template built
    // here is freed when declared goes out of scope.
    if (known != byId_.end()) {
        byName_[declaration.name] = known->second;
        return XFileError::None;
    }
    // A name seen before with a different identifier now points at this new template, while the
    // old one stays owned and reachable by its id.
    byName_[declaration.name] = declared.get();
    byId_[declaration.id] = declared.get();
    templates_.push_back(std::move(declared));
    return XFileError::None;
}
