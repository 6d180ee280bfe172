/*
 * Reads a program's Data values through one cursor shared by every reader, which ebRestore points
 * at a Data block. nextEntry checks the entry under the cursor and advances it, and each reader
 * then converts that entry to the kind it was asked for, so int entries can be read as text and
 * text as numbers.
 */
#include "core/values/data_statements.h"

#include "core/boundary/ex.h"
#include "core/strings/number_text.h"
#include "core/strings/runtime_string.h"

#include <cmath>
#include <cstdint>

namespace {

// Null until ebRestore runs; a read before that raises "Out of data".
const DataEntry* cursor = nullptr;

// The entry to read next, checked; the cursor moves only once the read succeeds.
const DataEntry& nextEntry() {
    if (!cursor || cursor->kind == dataEnd) raiseRuntimeError("Out of data");
    if (cursor->kind != intKind && cursor->kind != floatKind && cursor->kind != cStringKind)
        raiseRuntimeError("Bad data type");
    return *cursor++;
}

} // namespace

int truncateToInt(double value) {
    const double truncated = std::trunc(value);
    // The negated test also catches NaN, for which both comparisons are false: 3e9 and NaN give
    // INT32_MIN, while -2.7 gives -2.
    if (!(truncated >= INT32_MIN && truncated <= INT32_MAX)) return INT32_MIN;
    return static_cast<int>(truncated);
}

void ebRestore(DataEntry* entry) { cursor = entry; }

int ebReadInt() {
    const DataEntry& entry = nextEntry();
    switch (entry.kind) {
    case intKind: return entry.i;
    case floatKind: return truncateToInt(entry.f);
    default: return stringToInt(entry.text);
    }
}

float ebReadFloat() {
    const DataEntry& entry = nextEntry();
    switch (entry.kind) {
    case intKind: return static_cast<float>(entry.i);
    case floatKind: return entry.f;
    default: return static_cast<float>(stringToFloat(entry.text));
    }
}

RuntimeString* ebReadStr() {
    const DataEntry& entry = nextEntry();
    switch (entry.kind) {
    case intKind: return new RuntimeString(intToString(entry.i));
    case floatKind: return new RuntimeString(floatToString(entry.f));
    default: return new RuntimeString(entry.text);
    }
}
