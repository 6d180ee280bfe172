#pragma once

#include "platform/xfile/x_template_ids.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class XDataObject;
class XTemplateRegistry;
struct XTemplate;

// One child of a data object, in file order: a data object written inside its parent, or
// a reference ({name} or {name <guid>}) to a data object written elsewhere in the file.
class XChild {
public:
    bool isReference() const { return isReference_; }
    // The data object written inside the parent; null for a reference.
    const XDataObject* dataObject() const { return isReference_ ? nullptr : object_; }
    // The name a reference gives; empty for a data object.
    const std::string& referenceName() const { return referenceName_; }
    // The data object the child stands for: the inline object itself, or for a reference
    // the first data object of the file in file order (nested ones included) with that
    // name and, when the reference gives one, that identifier. Null when a reference
    // names no object of the file. A reference may name any object, its own parent
    // included: a walk that follows references must not assume a tree.
    const XDataObject* resolve() const { return object_; }

private:
    friend class XParser;
    bool isReference_ = false;
    const XDataObject* object_ = nullptr;
    std::string referenceName_;
    std::optional<XGuid> referenceId_;
};

// A data object of a template: its name, its member values as one block and its children.
class XDataObject {
public:
    // Empty for an unnamed object.
    const std::string& name() const { return name_; }
    const XGuid& templateId() const;
    const std::string& templateName() const;
    // The members in declaration order, packed without padding, in the machine's byte
    // order: WORD and SWORD 2 bytes, DWORD and SDWORD 4, CHAR and UCHAR 1, DOUBLE 8, FLOAT
    // 4 (a file written with 64-bit floats has them narrowed to 4 bytes here, so that a
    // template has one layout whatever the file), arrays as their elements one after the
    // other (the counts they depend on precede them), a member of a template type as that
    // template's members. A STRING is a DWORD: the index of the text in strings().
    // The block always matches the template: readers may trust its counts.
    const std::vector<uint8_t>& data() const { return data_; }
    // The texts of the STRING members, in member order.
    const std::vector<std::string>& strings() const { return strings_; }
    const std::vector<XChild>& children() const { return children_; }

private:
    friend class XParser;
    const XTemplate* template_ = nullptr;
    std::string name_;
    std::optional<XGuid> instanceId_;
    std::vector<uint8_t> data_;
    std::vector<std::string> strings_;
    std::vector<XChild> children_;
};

enum class XFileError {
    None,
    CannotRead,      // no such regular file, or it cannot be read into memory
    NotXFile,        // not an "xof " header of a version and float size we read
    Compressed,      // the compressed text or binary variants ("tzip", "bzip")
    Truncated,       // the bytes end inside a token, an object or a template
    BadSyntax,       // a token where another belongs
    BadData,         // a value of the wrong kind or range, or a count the bytes cannot hold
    UnknownTemplate, // a data object or a member of a template that was never declared
    BadTemplate,     // an invalid template declaration
    NotAllowed,      // a child that its parent's template does not allow
    TooDeep,         // data objects nested deeper than maxObjectDepth
    OutOfMemory,
};

class XFile;

struct XFileResult {
    // Null on failure.
    std::unique_ptr<XFile> file;
    XFileError error = XFileError::None;
    // The byte where the fault was found, and what it was.
    size_t errorOffset = 0;
    std::string errorDetail;
};

// A parsed .x file, text or binary, with 32-bit or 64-bit floats: its top-level data
// objects in file order. The file owns every object, child and template; pointers into it
// stay valid while it lives. The standard templates (xTemplates) are always known, with
// the layouts data() describes; a file may declare more of its own. The first
// declaration of an identifier stands: a file that declares a known one again, in any
// words, changes nothing (its data must still match), so readers may trust the layouts of
// the standard templates. Every failure is reported by the result.
class XFile {
public:
    // Data objects nest at most this many levels, which bounds a walk that recurses through
    // them; the parser itself takes no stack per level. Room for the deepest model that the
    // engine loads (1,024 levels of entities: 1,023 of frames below the root that the reader
    // makes) and for what its deepest frame holds (a mesh, its material list, a material,
    // the material's texture name, ...), with some to spare.
    static constexpr int maxObjectDepth = 1024 + 64;

    // Reads a regular file whole, then parses it.
    static XFileResult open(const std::string& hostPath);
    // The file keeps nothing of the bytes: they need not outlive the call.
    static XFileResult parse(const uint8_t* bytes, size_t size);

    XFile(const XFile&) = delete;
    XFile& operator=(const XFile&) = delete;
    ~XFile();

    const std::vector<const XDataObject*>& objects() const { return topLevel_; }

private:
    friend class XParser;
    XFile();

    std::unique_ptr<XTemplateRegistry> templates_;
    std::vector<std::unique_ptr<XDataObject>> all_;
    std::vector<const XDataObject*> topLevel_;
};
