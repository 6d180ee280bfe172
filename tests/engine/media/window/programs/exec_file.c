#include "ember_commands.h"

/* Starts what the argument text names. */
void __MAIN(void) {
    DebugLog(_ebStrConst("before"));
    ExecFile(CommandLine());
    DebugLog(_ebStrConst("after"));
}
