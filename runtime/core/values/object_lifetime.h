#pragma once

#include "core/values/value_layouts.h"

// Creation, deletion and reference counting of Type objects. A cell is referenced by
// its type's used ring while alive and by every variable or field that holds it; it
// returns to its type's free ring when the last reference goes, never to the heap.

ObjectCell* ebObjNew(ObjectType* type);
void ebObjDelete(ObjectCell* object);
void ebObjDeleteEach(ObjectType* type);
void ebObjRelease(ObjectCell* object);
void ebObjStore(ObjectCell** variable, ObjectCell* object);
void ebNullObjEx();

void addReference(ObjectCell* object);
// Null is ignored.
void dropReference(ObjectCell* object);

// Gives up what `count` values of one kind hold: strings are released, objects lose a
// reference; other kinds hold nothing.
void releaseValues(Value* values, int count, int32_t kind);

// Objects created and not yet deleted in this run.
int liveObjectCount();
// Cells taken for objects in this run that have not yet returned to a free ring.
int unreleasedObjectCount();
void resetObjectCounts();
