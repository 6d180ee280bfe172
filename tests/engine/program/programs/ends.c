/*
 * Ends through End, so the log after it is never reached.
 */
#include "ember_commands.h"

void __MAIN(void) {
    End();
    DebugLog(_ebStrConst("not reached"));
}
