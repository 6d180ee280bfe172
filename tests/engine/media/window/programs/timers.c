/*
 * Logs 60 Hz ticks before and after a pause, a freed timer's wait and a 5000 Hz tick, then creates
 * a zero-hertz timer.
 */
#include "program_text.h"

void __MAIN(void) {
    int timer = CreateTimer(60);
    DebugLog(numberText(WaitTimer(timer)));
    Delay(100);
    DebugLog(numberText(WaitTimer(timer)));
    FreeTimer(timer);
    DebugLog(numberText(WaitTimer(timer)));
    FreeTimer(timer);
    int fast = CreateTimer(5000);
    DebugLog(numberText(WaitTimer(fast) > 0));
    CreateTimer(0);
    DebugLog(_ebStrConst("not reached"));
}
