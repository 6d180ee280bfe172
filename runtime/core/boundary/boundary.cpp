/*
 * Keeps the boundary type codes of each wrapper address, and leaves a program run through
 * leaveGuardedCall after reporting what the exception itself does not.
 */
#include "core/boundary/boundary.h"

#include "core/boundary/error_channel.h"
#include "platform/faults/guarded_call.h"

#include <map>

namespace {

// Built on first use, so a call made during any initialization order finds the map ready.
std::map<const void*, const char*>& typeTable() {
    static std::map<const void*, const char*> table;
    return table;
}

} // namespace

void recordBoundaryTypes(const void* wrapper, const char* typeCodes) {
    // Recording the same wrapper again replaces its codes.
    typeTable()[wrapper] = typeCodes;
}

const char* boundaryTypes(const void* address) {
    const auto found = typeTable().find(address);
    return found == typeTable().end() ? nullptr : found->second;
}

void leaveProgram(const ebEx& ex) { leaveGuardedCall(ex.err); }

void leaveProgramOnStackOverflow() {
    reportError(stackOverflowMessage);
    // leaveProgram does not report, so the report must come first.
    leaveProgram(ebEx{stackOverflowMessage});
}

void leaveProgramOnForeignException() {
    // Static, so the text outlives the jump out of the run.
    static const char message[] = "Unknown runtime exception";
    reportError(message);
    leaveGuardedCall(message);
}
