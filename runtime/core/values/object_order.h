#pragma once

#include "core/values/value_layouts.h"

// The order of a type's objects: walks over the live objects (First, Last, Before,
// After, For Each), reordering (Insert) and identity (comparison).

int ebObjCompare(ObjectCell* a, ObjectCell* b);
ObjectCell* ebObjNext(ObjectCell* object);
ObjectCell* ebObjPrev(ObjectCell* object);
ObjectCell* ebObjFirst(ObjectType* type);
ObjectCell* ebObjLast(ObjectType* type);
void ebObjInsBefore(ObjectCell* object, ObjectCell* target);
void ebObjInsAfter(ObjectCell* object, ObjectCell* target);

// For Each: the loop variable holds a reference to its object, so that deleting the
// object in the loop body leaves it linked and the next step still finds its successor.
int ebObjEachFirst(ObjectCell** variable, ObjectType* type);
int ebObjEachNext(ObjectCell** variable);
// The same without reference counting, for loops that cannot delete.
int ebObjEachFirst2(ObjectCell** variable, ObjectType* type);
int ebObjEachNext2(ObjectCell** variable);
