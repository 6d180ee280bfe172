#include "core/values/array_routines.h"

#include "core/boundary/ex.h"
#include "core/values/object_lifetime.h"

#include <cstdint>

namespace {

constexpr const char* arrayBoundsMessage = "Array index out of bounds";

// The largest element count whose byte size a 32-bit program can address.
constexpr int64_t mostElements = INT32_MAX / sizeof(Value);

} // namespace

int ebDimArray(ArrayBlock* array) {
    int32_t* extents = array->extents();
    // A negative size, or a count whose byte size does not fit, would allocate a block
    // smaller than the extents that compiled code checks its indices against.
    int64_t count = 1;
    for (int k = 0; k < array->dimensionCount; ++k) {
        const int64_t size = int64_t(extents[k]) + 1;
        count *= size;
        if (size < 0 || count > mostElements) raiseRuntimeError(arrayBoundsMessage);
    }
    count = 1;
    for (int k = 0; k < array->dimensionCount; ++k) {
        count *= int64_t(extents[k]) + 1;
        extents[k] = int32_t(count);
    }
    array->data = new Value[count]();
    return 0;
}

void ebUndimArray(ArrayBlock* array) {
    if (!array->data) return;
    const int32_t count = array->extents()[array->dimensionCount - 1];
    releaseValues(array->data, count, array->elementKind);
    delete[] array->data;
    array->data = nullptr;
}

void ebArrayBoundsEx() { raiseRuntimeError(arrayBoundsMessage); }

Value* ebVecAlloc(VectorType* vector) { return new Value[vector->count](); }

void ebVecFree(Value* block, VectorType* vector) {
    releaseValues(block, vector->count, vector->elementType->kind);
    delete[] block;
}

void ebVecBoundsEx() { raiseRuntimeError("Ember array index out of bounds"); }
