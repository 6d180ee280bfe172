#include "core/values/basic_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/error_channel.h"
#include "core/strings/number_text.h"
#include "core/strings/runtime_string.h"
#include "core/strings/string_routines.h"
#include "core/values/arithmetic.h"
#include "core/values/array_routines.h"
#include "core/values/data_statements.h"
#include "core/values/object_handles.h"
#include "core/values/object_lifetime.h"
#include "core/values/object_order.h"
#include "core/values/object_text.h"
#include "core/values/value_layouts.h"

namespace {

// The type records of the simple kinds, which compiled code names in its array, vector
// and field descriptions.
TypeDescriptor intType{intKind};
TypeDescriptor floatType{floatKind};
TypeDescriptor stringType{stringKind};
TypeDescriptor cStringType{cStringKind};

void RuntimeStats() {
    debugLog(("Active strings :" + intToString(activeStringCount())).c_str());
    debugLog(("Active objects :" + intToString(liveObjectCount())).c_str());
    debugLog(("Unreleased objs:" + intToString(unreleasedObjectCount())).c_str());
}

} // namespace

bool basic_create() {
    resetHandles();
    resetStringPool();
    resetObjectCounts();
    return true;
}

// Objects, arrays and vectors are left as they are: they live in the program's data,
// which is not run again.
bool basic_destroy() {
    releaseUsedStrings();
    clearHandles();
    return true;
}

void basic_register(RegisterSymbol callback) {
    callback("_ebIntType", &intType);
    callback("_ebFltType", &floatType);
    callback("_ebStrType", &stringType);
    callback("_ebCStrType", &cStringType);
    callback("_ebStrLoad", routine<ebStrLoad>());
    callback("_ebStrRelease", routine<ebStrRelease>());
    callback("_ebStrStore", routine<ebStrStore>());
    callback("_ebStrCompare", routine<ebStrCompare>());
    callback("_ebStrConcat", routine<ebStrConcat>());
    callback("_ebStrToInt", routine<ebStrToInt>());
    callback("_ebStrFromInt", routine<ebStrFromInt>());
    callback("_ebStrToFloat", routine<ebStrToFloat>());
    callback("_ebStrFromFloat", routine<ebStrFromFloat>());
    callback("_ebStrConst", routine<ebStrConst>());
    callback("_ebDimArray", routine<ebDimArray>());
    callback("_ebUndimArray", routine<ebUndimArray>());
    callback("_ebArrayBoundsEx", routine<ebArrayBoundsEx>());
    callback("_ebVecAlloc", routine<ebVecAlloc>());
    callback("_ebVecFree", routine<ebVecFree>());
    callback("_ebVecBoundsEx", routine<ebVecBoundsEx>());
    callback("_ebObjNew", routine<ebObjNew>());
    callback("_ebObjDelete", routine<ebObjDelete>());
    callback("_ebObjDeleteEach", routine<ebObjDeleteEach>());
    callback("_ebObjRelease", routine<ebObjRelease>());
    callback("_ebObjStore", routine<ebObjStore>());
    callback("_ebObjCompare", routine<ebObjCompare>());
    callback("_ebObjNext", routine<ebObjNext>());
    callback("_ebObjPrev", routine<ebObjPrev>());
    callback("_ebObjFirst", routine<ebObjFirst>());
    callback("_ebObjLast", routine<ebObjLast>());
    callback("_ebObjInsBefore", routine<ebObjInsBefore>());
    callback("_ebObjInsAfter", routine<ebObjInsAfter>());
    callback("_ebObjEachFirst", routine<ebObjEachFirst>());
    callback("_ebObjEachNext", routine<ebObjEachNext>());
    callback("_ebObjEachFirst2", routine<ebObjEachFirst2>());
    callback("_ebObjEachNext2", routine<ebObjEachNext2>());
    callback("_ebObjToStr", routine<ebObjToStr>());
    callback("_ebObjToHandle", routine<ebObjToHandle>());
    callback("_ebObjFromHandle", routine<ebObjFromHandle>());
    callback("_ebNullObjEx", routine<ebNullObjEx>());
    callback("_ebRestore", routine<ebRestore>());
    callback("_ebReadInt", routine<ebReadInt>());
    callback("_ebReadFloat", routine<ebReadFloat>());
    callback("_ebReadStr", routine<ebReadStr>());
    callback("_ebAbs", routine<ebAbs>());
    callback("_ebSgn", routine<ebSgn>());
    callback("_ebMod", routine<ebMod>());
    callback("_ebFAbs", routine<ebFAbs>());
    callback("_ebFSgn", routine<ebFSgn>());
    callback("_ebFMod", routine<ebFMod>());
    callback("_ebFPow", routine<ebFPow>());
    callback("RuntimeStats", routine<RuntimeStats>());
}
