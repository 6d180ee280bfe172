/*
 * Walks and reorders a type's objects through its used ring, skipping deleted cells that are still
 * linked. For Each loops come in two forms. One stores each object into the loop variable with
 * ebObjStore, so the variable holds a reference. The other stores each object plainly.
 */
#include "core/values/object_order.h"

#include "core/values/object_lifetime.h"
#include "core/values/object_ring.h"

namespace {

int stepCounted(ObjectCell** variable, ObjectCell* object) {
    ebObjStore(variable, object);
    return object != nullptr;
}

int stepUncounted(ObjectCell** variable, ObjectCell* object) {
    *variable = object;
    return object != nullptr;
}

} // namespace

// Compares field pointers, so null and any deleted object compare equal; 0 means the same object
// and 1 means different objects.
int ebObjCompare(ObjectCell* a, ObjectCell* b) {
    const Value* fieldsA = a ? a->fields : nullptr;
    const Value* fieldsB = b ? b->fields : nullptr;
    return fieldsA == fieldsB ? 0 : 1;
}

ObjectCell* ebObjNext(ObjectCell* object) { return liveFrom(object->next); }
ObjectCell* ebObjPrev(ObjectCell* object) { return liveBackFrom(object->prev); }
ObjectCell* ebObjFirst(ObjectType* type) { return liveFrom(type->used.next); }
ObjectCell* ebObjLast(ObjectType* type) { return liveBackFrom(type->used.prev); }

void ebObjInsBefore(ObjectCell* object, ObjectCell* target) {
    // Unlinking an object and then linking it next to itself would leave its pointers aimed at
    // itself.
    if (object == target) return;
    unlinkCell(object);
    linkCellBefore(object, target);
}

void ebObjInsAfter(ObjectCell* object, ObjectCell* target) {
    if (object == target) return;
    unlinkCell(object);
    linkCellAfter(object, target);
}

int ebObjEachFirst(ObjectCell** variable, ObjectType* type) {
    return stepCounted(variable, ebObjFirst(type));
}

int ebObjEachNext(ObjectCell** variable) { return stepCounted(variable, ebObjNext(*variable)); }

int ebObjEachFirst2(ObjectCell** variable, ObjectType* type) {
    return stepUncounted(variable, ebObjFirst(type));
}

int ebObjEachNext2(ObjectCell** variable) { return stepUncounted(variable, ebObjNext(*variable)); }
