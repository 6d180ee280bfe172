/*
 * Logs whether Delay(50) waited 50 ms, then makes zero and negative delays.
 */
#include "program_text.h"

void __MAIN(void) {
    int before = MilliSecs();
    Delay(50);
    DebugLog(numberText(MilliSecs() - before >= 50));
    Delay(0);
    Delay(-5);
    DebugLog(_ebStrConst("done"));
}
