#include "ember_commands.h"

// A runaway recursion that joins two strings at every level and keeps the result: it
// enters the engine only through internal routines of compiled code.
#pragma GCC diagnostic ignored "-Winfinite-recursion"
static int recurse(int n) {
    volatile int level = n;
    _ebStrConcat(_ebStrConst("a"), _ebStrConst("b"));
    return recurse(n + 1) + level;
}

void __MAIN(void) { recurse(0); }
