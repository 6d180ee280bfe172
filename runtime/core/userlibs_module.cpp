#include "userlibs_module.h"

#include "boundary.h"
#include "c_string_ring.h"
#include "consumed_string.h"
#include "dll_calls.h"
#include "user_library_table.h"

namespace {

const char* strToCStr(RuntimeString* text) { return copyToRing(*ConsumedString(text)); }

// A library may hand back no text at all.
RuntimeString* cStrToStr(const char* text) { return new RuntimeString(text ? text : ""); }

} // namespace

bool userlibs_destroy() {
    freeUserLibraries();
    // The libraries that CallDLL loaded go with the run too: every run that reached the
    // program passes through this teardown before its runtime window object closes.
    freeDllCache();
    return true;
}

void userlibs_register(RegisterSymbol callback) {
    callback("_ebLoadLibs", routine<bindUserLibraryTable>());
    callback("_ebStrToCStr", routine<strToCStr>());
    callback("_ebCStrToStr", routine<cStrToStr>());
}
