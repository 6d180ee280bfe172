#pragma once

#include "core/values/value_layouts.h"

// Arrays (Dim) and the fixed-size vectors of Type fields and locals. Elements are 4
// bytes and start zeroed. Index checks are made by compiled code, which calls the
// bounds routines when one fails.

// Always 0.
int ebDimArray(ArrayBlock* array);
void ebUndimArray(ArrayBlock* array);
void ebArrayBoundsEx();

Value* ebVecAlloc(VectorType* vector);
void ebVecFree(Value* block, VectorType* vector);
void ebVecBoundsEx();
