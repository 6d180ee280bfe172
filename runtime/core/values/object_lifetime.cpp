/*
 * Manages the cells of Type objects. Each type's free ring is refilled in blocks of 512 cells, and
 * ebObjNew moves a cell to the used ring with a count of 1 for that ring. ebObjDelete releases the
 * fields and drops that reference. A cell goes back to the free ring only when its count reaches
 * zero, so variables still holding a deleted object keep it linked. The counts track live objects
 * and cells not yet returned.
 */
#include "core/values/object_lifetime.h"

#include "core/boundary/ex.h"
#include "core/strings/runtime_string.h"
#include "core/values/array_routines.h"
#include "core/values/object_handles.h"
#include "core/values/object_ring.h"

namespace {

constexpr int cellsPerRefill = 512;

struct ObjectCounts {
    int live = 0;
    int unreleased = 0;
};

ObjectCounts counts;

// Blocks are never given back to the heap: their cells are recycled one by one.
void refillFreeRing(ObjectType* type) {
    // A type with three fields takes 20 + 3 * 4 = 32 bytes a cell and 32 * 512 = 16384 bytes a
    // block.
    const size_t cellSize = sizeof(ObjectCell) + sizeof(Value) * type->fieldCount;
    const size_t blockSize = cellSize * cellsPerRefill;
    auto* block = static_cast<unsigned char*>(::operator new(blockSize));
    for (int i = 0; i < cellsPerRefill; ++i) {
        auto* cell = reinterpret_cast<ObjectCell*>(block + cellSize * i);
        *cell = ObjectCell{nullptr, nullptr, nullptr, type, 0};
        appendCell(type->free, cell);
    }
}

} // namespace

void addReference(ObjectCell* object) { ++object->refCount; }

void dropReference(ObjectCell* object) {
    // A count still above zero means a variable or field holds the cell, so it stays linked where
    // it is.
    if (!object || --object->refCount > 0) return;
    unlinkCell(object);
    appendCell(object->type->free, object);
    --counts.unreleased;
}

void releaseValues(Value* values, int count, int32_t kind) {
    if (kind == stringKind) {
        for (int i = 0; i < count; ++i) delete values[i].s;
    } else if (kind == objectKind) {
        for (int i = 0; i < count; ++i) dropReference(values[i].object);
    }
}

ObjectCell* ebObjNew(ObjectType* type) {
    if (type->free.next == &type->free) refillFreeRing(type);
    ObjectCell* cell = type->free.next;
    unlinkCell(cell);
    cell->type = type;
    cell->refCount = 1;
    cell->fields = cell->values();
    TypeDescriptor** fieldTypes = type->fieldTypes();
    for (int i = 0; i < type->fieldCount; ++i) {
        Value& field = cell->fields[i];
        // Zeroing the 4-byte word gives 0, 0.0 or a null pointer, whatever the field's kind.
        field.i = 0;
        if (fieldTypes[i]->kind == vectorKind)
            field.vector = ebVecAlloc(reinterpret_cast<VectorType*>(fieldTypes[i]));
    }
    appendCell(type->used, cell);
    ++counts.live;
    ++counts.unreleased;
    return cell;
}

void ebObjDelete(ObjectCell* object) {
    if (!isLive(object)) return;
    TypeDescriptor** fieldTypes = object->type->fieldTypes();
    for (int i = 0; i < object->type->fieldCount; ++i) {
        Value& field = object->fields[i];
        const int32_t kind = fieldTypes[i]->kind;
        if (kind == vectorKind) {
            ebVecFree(field.vector, reinterpret_cast<VectorType*>(fieldTypes[i]));
        } else {
            releaseValues(&field, 1, kind);
        }
    }
    forgetHandle(object);
    // Null fields make the cell dead to isLive and to every walk before the ring's reference is
    // dropped.
    object->fields = nullptr;
    --counts.live;
    dropReference(object);
}

void ebObjDeleteEach(ObjectType* type) {
    // The next live cell is found before each delete: deleting an object may free
    // deleted cells that only it referenced, and those may be the next in the ring.
    ObjectCell* object = liveFrom(type->used.next);
    while (object) {
        ObjectCell* next = liveFrom(object->next);
        ebObjDelete(object);
        object = next;
    }
}

void ebObjRelease(ObjectCell* object) { dropReference(object); }

void ebObjStore(ObjectCell** variable, ObjectCell* object) {
    // Adding before dropping keeps a store of the object a variable already holds from freeing it:
    // a count of 1 goes to 2 and back to 1, not to 0.
    if (object) addReference(object);
    dropReference(*variable);
    *variable = object;
}

void ebNullObjEx() { raiseRuntimeError("Object does not exist"); }

int liveObjectCount() { return counts.live; }
int unreleasedObjectCount() { return counts.unreleased; }
void resetObjectCounts() { counts = ObjectCounts{}; }
