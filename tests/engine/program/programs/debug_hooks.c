/*
 * Enters Main, reports two statements around a log line, then leaves, for a debugger to record.
 */
#include "ember_commands.h"

static const char file[] = "hooks.bb";

void __MAIN(void) {
    char frame[16];
    _ebDebugEnter(frame, 0, "Main");
    _ebDebugStmt((3 << 16) | 5, file);
    DebugLog(_ebStrConst("first"));
    _ebDebugStmt((4 << 16) | 1, file);
    _ebDebugLeave();
}
