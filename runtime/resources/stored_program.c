/* The program the engine carries until the model viewer takes its place: it greets the
   debug log and ends. */
#include "ember_commands.h"

static const char greeting[] = "Ember runtime started";

void __MAIN(void) {
    _ebDebugStmt(1 << 16, "stored_program");
    DebugLog(_ebStrConst(greeting));
}
