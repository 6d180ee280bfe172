/*
 * Registers two internal routines that make and free runtime strings for compiled code.
 */
#include "basic_module.h"

#include "boundary.h"
#include "runtime_string.h"

namespace {

// The caller owns the new string until it is passed to strRelease.
RuntimeString* strConst(const char* text) { return new RuntimeString(text); }

void strRelease(RuntimeString* s) { delete s; }

} // namespace

void basic_register(RegisterSymbol callback) {
    callback("_ebStrConst", routine<strConst>());
    callback("_ebStrRelease", routine<strRelease>());
}
