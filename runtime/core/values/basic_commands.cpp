/*
 * Registers the core routines that compiled code links against. These are the type records of the
 * simple kinds, the string, array, object, Data and arithmetic routines, and RuntimeStats.
 * basic_create resets the handles, the string pool and the object counts at the start of a run.
 * basic_destroy releases the strings still in use and clears the handles at its end. The command
 * table goes to the registry in its listed order.
 */
#include "core/values/basic_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_table.h"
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

// Writes the string and object counts to the debug log. The string count is constructions minus
// destructions since the last pool reset.
void RuntimeStats() {
    debugLog(("Active strings :" + intToString(activeStringCount())).c_str());
    debugLog(("Active objects :" + intToString(liveObjectCount())).c_str());
    debugLog(("Unreleased objs:" + intToString(unreleasedObjectCount())).c_str());
}

// Registration order is part of the linking interface.
const Command commands[] = {
    {"_ebIntType", dataRecord<&intType>},
    {"_ebFltType", dataRecord<&floatType>},
    {"_ebStrType", dataRecord<&stringType>},
    {"_ebCStrType", dataRecord<&cStringType>},
    {"_ebStrLoad", routine<ebStrLoad>},
    {"_ebStrRelease", routine<ebStrRelease>},
    {"_ebStrStore", routine<ebStrStore>},
    {"_ebStrCompare", routine<ebStrCompare>},
    {"_ebStrConcat", routine<ebStrConcat>},
    {"_ebStrToInt", routine<ebStrToInt>},
    {"_ebStrFromInt", routine<ebStrFromInt>},
    {"_ebStrToFloat", routine<ebStrToFloat>},
    {"_ebStrFromFloat", routine<ebStrFromFloat>},
    {"_ebStrConst", routine<ebStrConst>},
    {"_ebDimArray", routine<ebDimArray>},
    {"_ebUndimArray", routine<ebUndimArray>},
    {"_ebArrayBoundsEx", routine<ebArrayBoundsEx>},
    {"_ebVecAlloc", routine<ebVecAlloc>},
    {"_ebVecFree", routine<ebVecFree>},
    {"_ebVecBoundsEx", routine<ebVecBoundsEx>},
    {"_ebObjNew", routine<ebObjNew>},
    {"_ebObjDelete", routine<ebObjDelete>},
    {"_ebObjDeleteEach", routine<ebObjDeleteEach>},
    {"_ebObjRelease", routine<ebObjRelease>},
    {"_ebObjStore", routine<ebObjStore>},
    {"_ebObjCompare", routine<ebObjCompare>},
    {"_ebObjNext", routine<ebObjNext>},
    {"_ebObjPrev", routine<ebObjPrev>},
    {"_ebObjFirst", routine<ebObjFirst>},
    {"_ebObjLast", routine<ebObjLast>},
    {"_ebObjInsBefore", routine<ebObjInsBefore>},
    {"_ebObjInsAfter", routine<ebObjInsAfter>},
    {"_ebObjEachFirst", routine<ebObjEachFirst>},
    {"_ebObjEachNext", routine<ebObjEachNext>},
    {"_ebObjEachFirst2", routine<ebObjEachFirst2>},
    {"_ebObjEachNext2", routine<ebObjEachNext2>},
    {"_ebObjToStr", routine<ebObjToStr>},
    {"_ebObjToHandle", routine<ebObjToHandle>},
    {"_ebObjFromHandle", routine<ebObjFromHandle>},
    {"_ebNullObjEx", routine<ebNullObjEx>},
    {"_ebRestore", routine<ebRestore>},
    {"_ebReadInt", routine<ebReadInt>},
    {"_ebReadFloat", routine<ebReadFloat>},
    {"_ebReadStr", routine<ebReadStr>},
    {"_ebAbs", routine<ebAbs>},
    {"_ebSgn", routine<ebSgn>},
    {"_ebMod", routine<ebMod>},
    {"_ebFAbs", routine<ebFAbs>},
    {"_ebFSgn", routine<ebFSgn>},
    {"_ebFMod", routine<ebFMod>},
    {"_ebFPow", routine<ebFPow>},
    {"RuntimeStats", routine<RuntimeStats>},
};

} // namespace

// Must run before the run's first string or object is made, since it empties the used ring and
// zeroes the counts.
bool basic_create() {
    resetHandles();
    // Strings left from an earlier run are detached rather than freed, so the new run starts with
    // an empty used ring.
    resetStringPool();
    resetObjectCounts();
    return true;
}

// Objects, arrays and vectors are left as they are: they live in the program's data,
// which is not run again.
bool basic_destroy() {
    // Frees every string still on the used ring, including those held in program variables.
    releaseUsedStrings();
    clearHandles();
    return true;
}

void basic_register(RegisterSymbol callback) { registerCommands(callback, commands); }
