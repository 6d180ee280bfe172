#pragma once

#include "core/values/value_layouts.h"

// Integer handles of Type objects: counted from 1 in the order of first request within
// a run and never reused within it; a deleted object loses its handle.

int ebObjToHandle(ObjectCell* object);
ObjectCell* ebObjFromHandle(int handle, ObjectType* type);

void forgetHandle(ObjectCell* object);
// Forgets every handle; the numbering goes on.
void clearHandles();
// Forgets every handle and starts the numbering again from 1.
void resetHandles();
