#include "core/userlibs/userlibs_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/strings/c_string_ring.h"
#include "core/userlibs/dll_calls.h"
#include "core/userlibs/user_library_table.h"

namespace {

const char* strToCStr(RuntimeString* text) { return copyToRing(take(text)); }

// A library may hand back no text at all.
RuntimeString* cStrToStr(const char* text) { return new RuntimeString(text ? text : ""); }

// Registration order is part of the linking interface.
const Command commands[] = {
    {"_ebLoadLibs", routine<bindUserLibraryTable>},
    {"_ebStrToCStr", routine<strToCStr>},
    {"_ebCStrToStr", routine<cStrToStr>},
};

} // namespace

bool userlibs_destroy() {
    freeUserLibraries();
    // The libraries that CallDLL loaded go with the run too: every run that reached the
    // program passes through this teardown before its runtime window object closes.
    freeDllCache();
    return true;
}

void userlibs_register(RegisterSymbol callback) { registerCommands(callback, commands); }
