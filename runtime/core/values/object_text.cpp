/*
 * Builds an object's text by recursion between objectText and fieldText. The outermost object and
 * the nesting depth are passed down so that cycles end.
 */
#include "core/values/object_text.h"

#include "core/strings/number_text.h"
#include "core/strings/runtime_string.h"
#include "core/values/object_ring.h"

#include <string>

namespace {

constexpr int deepestNesting = 8;

// The object whose conversion was asked for, and how many brackets are open.
struct Conversion {
    const ObjectCell* root;
    int depth;
};

std::string objectText(ObjectCell* object, Conversion conversion);

std::string fieldText(const Value& value, int32_t kind, Conversion conversion) {
    switch (kind) {
    case intKind: return intToString(value.i);
    case floatKind: return floatToString(value.f);
    // A null string shows as two quotes.
    case stringKind: return "\"" + (value.s ? *value.s : std::string()) + "\"";
    case objectKind: return objectText(value.object, conversion);
    default: return "???";
    }
}

std::string objectText(ObjectCell* object, Conversion conversion) {
    if (!isLive(object)) return "[NULL]";
    if (object == conversion.root) return "[ROOT]";
    if (conversion.depth == deepestNesting) return "....";

    // The outermost object becomes the root on the first level. An object A whose one field holds
    // A gives "[[ROOT]]". Cycles that do not pass through A stop at the depth limit.
    const Conversion inner{conversion.root ? conversion.root : object, conversion.depth + 1};
    std::string text = "[";
    TypeDescriptor** fieldTypes = object->type->fieldTypes();
    for (int i = 0; i < object->type->fieldCount; ++i) {
        if (i > 0) text += ",";
        text += fieldText(object->fields[i], fieldTypes[i]->kind, inner);
    }
    return text + "]";
}

} // namespace

RuntimeString* ebObjToStr(ObjectCell* object) {
    return new RuntimeString(objectText(object, Conversion{nullptr, 0}));
}
