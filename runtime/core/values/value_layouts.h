#pragma once

#include <cstddef>
#include <cstdint>

// The records that compiled code reads and writes directly by offset. Their layouts
// are an interface with the compiler: every offset is pinned below.

class RuntimeString;
struct ObjectCell;

// The first word of every type record.
enum TypeKind : int32_t {
    intKind = 1,
    floatKind = 2,
    stringKind = 3,  // RuntimeString*
    cStringKind = 4, // NUL-terminated text
    objectKind = 5,  // ObjectType
    vectorKind = 6,  // VectorType
};

struct TypeDescriptor {
    int32_t kind;
};

// One 4-byte element of an array, vector or object.
union Value {
    int32_t i;
    float f;
    RuntimeString* s;
    ObjectCell* object;
    Value* vector;
};

// The header of an array variable. Before dimensioning, extent k is the highest index
// of dimension k; after it, the running product of the dimension sizes up to k, so the
// last extent is the element count.
struct ArrayBlock {
    Value* data; // null while not dimensioned
    int32_t elementKind;
    int32_t dimensionCount;

    int32_t* extents() { return reinterpret_cast<int32_t*>(this + 1); }
};

struct VectorType {
    int32_t kind; // vectorKind
    int32_t count;
    TypeDescriptor* elementType;
};

struct ObjectType;

// An instance of a user-defined type: this header, then one Value per field. Walks of
// a type's rings stop at the first cell whose type is null (a sentinel).
struct ObjectCell {
    Value* fields; // the cell's own values while alive; null once deleted
    ObjectCell* next;
    ObjectCell* prev;
    ObjectType* type;
    int32_t refCount;

    Value* values() { return reinterpret_cast<Value*>(this + 1); }
};

// A user-defined type. Its used ring holds the instances in program order; its free
// ring holds cells to reuse. Both are closed through sentinels kept in the record.
struct ObjectType {
    int32_t kind; // objectKind
    ObjectCell used;
    ObjectCell free;
    int32_t fieldCount;

    TypeDescriptor** fieldTypes() { return reinterpret_cast<TypeDescriptor**>(this + 1); }
};

// One value of a program's Data block; the block ends with an entry of kind dataEnd.
struct DataEntry {
    int32_t kind; // dataEnd, intKind, floatKind or cStringKind
    union {
        int32_t i;
        float f;
        const char* text;
    };
};
constexpr int32_t dataEnd = 0;

static_assert(sizeof(void*) == 4, "the records are laid out for 32-bit code");
static_assert(sizeof(Value) == 4);
static_assert(offsetof(ArrayBlock, data) == 0);
static_assert(offsetof(ArrayBlock, elementKind) == 4);
static_assert(offsetof(ArrayBlock, dimensionCount) == 8);
static_assert(sizeof(ArrayBlock) == 12, "extent word k lies at 12 + 4k");
static_assert(offsetof(VectorType, kind) == 0);
static_assert(offsetof(VectorType, count) == 4);
static_assert(offsetof(VectorType, elementType) == 8);
static_assert(offsetof(ObjectCell, fields) == 0);
static_assert(offsetof(ObjectCell, next) == 4);
static_assert(offsetof(ObjectCell, prev) == 8);
static_assert(offsetof(ObjectCell, type) == 12);
static_assert(offsetof(ObjectCell, refCount) == 16);
static_assert(sizeof(ObjectCell) == 20, "field i lies at 20 + 4i");
static_assert(offsetof(ObjectType, kind) == 0);
static_assert(offsetof(ObjectType, used) == 4);
static_assert(offsetof(ObjectType, free) == 24);
static_assert(offsetof(ObjectType, fieldCount) == 44);
static_assert(sizeof(ObjectType) == 48, "field type i lies at 48 + 4i");
static_assert(offsetof(DataEntry, kind) == 0);
static_assert(offsetof(DataEntry, i) == 4);
static_assert(offsetof(DataEntry, f) == 4);
static_assert(offsetof(DataEntry, text) == 4);
static_assert(sizeof(DataEntry) == 8);
