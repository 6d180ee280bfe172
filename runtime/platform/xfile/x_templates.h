#pragma once

#include "platform/xfile/x_file.h"
#include "platform/xfile/x_template_ids.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The parser's own view of templates: declarations as files write them, and the checked
// templates that data objects are read by.

enum class XValueType {
    Word,
    Dword,
    Float,
    Double,
    Char,
    Uchar,
    Sword,
    Sdword,
    String,
    Object,      // a member of a template type
    Unsupported, // a type that files may name but whose values this parser does not read
};

// The primitive type a keyword names (any letter case), or nothing.
std::optional<XValueType> primitiveTypeNamed(const std::string& keyword);

// The children that objects of a template may have: none, any, or those listed.
enum class XChildRule { Closed, Open, Restricted };

struct XAllowedChild {
    std::string name;
    std::optional<XGuid> id; // when given, it alone decides
};

struct XDimensionDeclaration {
    std::string memberName; // empty: the count is a constant
    uint32_t count = 0;
};

struct XMemberDeclaration {
    XValueType type = XValueType::Dword;
    std::string typeName; // for XValueType::Object
    std::string name;     // may be empty
    std::vector<XDimensionDeclaration> dimensions;
};

struct XTemplateDeclaration {
    std::string name;
    XGuid id;
    std::vector<XMemberDeclaration> members;
    XChildRule children = XChildRule::Closed;
    std::vector<XAllowedChild> allowed;
};

struct XTemplate;

struct XDimension {
    int member = -1; // the earlier scalar member whose value is the count; -1: constant
    uint32_t count = 0;
};

struct XMember {
    XValueType type = XValueType::Dword;
    const XTemplate* object = nullptr; // for XValueType::Object
    std::vector<XDimension> dimensions;
};

struct XTemplate {
    std::string name;
    XGuid id;
    std::vector<XMember> members;
    XChildRule children = XChildRule::Closed;
    std::vector<XAllowedChild> allowed;
    // Every value of an object of this template takes at least one token of the file, so
    // these bound how much a count can claim: the fewest values an object of it takes, and
    // how deeply member types nest in it.
    uint32_t leastValues = 0;
    int depth = 1;
    bool countsArrays = false; // some member's value sizes a later array
    // Whether every object of this template is a run of leastValues numbers of one type
    // (runType): numeric members and members of such templates, all of one type, no count
    // taken from a member. Such runs are read in bulk.
    bool isRun = false;
    XValueType runType = XValueType::Float;
    // Whether objects of this template are an integer count and then that many numbers of
    // one type (runType here), as MeshFace is: arrays of them are read without the general
    // walk over members.
    bool isCountedRun = false;

    bool allowsChild(const XTemplate& child) const;
    bool allowsReferences() const { return children != XChildRule::Closed; }
};

// The templates a file is read with: the standard ones, then those the file declares.
class XTemplateRegistry {
public:
    static constexpr int maxTemplateDepth = 16;

    XTemplateRegistry();

    // Checks the declaration and registers it. A known identifier declared again keeps
    // its first declaration, which the new name finds too; a known name declared with a
    // new identifier names the new template from then on. None, or the fault and its
    // reason when the declaration cannot be used.
    XFileError declare(const XTemplateDeclaration& declaration, std::string& problem);
    const XTemplate* find(const std::string& name) const;

private:
    struct IdOrder {
        bool operator()(const XGuid& a, const XGuid& b) const;
    };

    std::vector<std::unique_ptr<XTemplate>> templates_;
    std::map<std::string, const XTemplate*> byName_;
    std::map<XGuid, const XTemplate*, IdOrder> byId_;
};

// The standard templates in declaration order (each uses only those before it).
const std::vector<XTemplateDeclaration>& standardTemplateDeclarations();
