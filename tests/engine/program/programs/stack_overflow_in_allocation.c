#include "ember_commands.h"

// Each level makes a small bank and keeps it. With nothing given back, the allocator's
// per-thread cache stays empty and every allocation goes to the shared heap, under the
// allocator's lock; the program's frame is small, so the stack runs out at the deepest
// point of a level, inside the allocator.
#pragma GCC diagnostic ignored "-Winfinite-recursion"
static int recurse(int n) {
    volatile int level = n;
    CreateBank(16);
    return recurse(n + 1) + level;
}

void __MAIN(void) { recurse(0); }
