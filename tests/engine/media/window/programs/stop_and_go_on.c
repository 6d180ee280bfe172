/*
 * Suspends at Stop, then logs "went on" once resumed.
 */
#include "ember_commands.h"

void __MAIN(void) {
    Stop();
    DebugLog(_ebStrConst("went on"));
}
