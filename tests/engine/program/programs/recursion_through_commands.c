#include "ember_commands.h"

// A runaway recursion that calls a command at every level, as a program's usually does:
// each level makes a small bank and keeps it. The program's frame is small, so without a
// check at the command's entry the stack would run out at the deepest point of a level,
// inside the command (in the allocator).
#pragma GCC diagnostic ignored "-Winfinite-recursion"
static int recurse(int n) {
    volatile int level = n;
    CreateBank(16);
    return recurse(n + 1) + level;
}

void __MAIN(void) { recurse(0); }
