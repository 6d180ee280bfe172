#include "ember_commands.h"

/* Runs until its window is closed; the close prompt is the program's argument text. */
void __MAIN(void) {
    AppTitle(_ebStrConst("Ember Caption Test"), CommandLine());
    DebugLog(_ebStrConst("titled"));
    Delay(600000);
    DebugLog(_ebStrConst("not reached"));
}
