#include "ember_commands.h"

volatile int depth;

// Deliberately endless: the runtime must report the stack running out.
#pragma GCC diagnostic ignored "-Winfinite-recursion"
static int recurse(int n) {
    volatile char frame[512];
    frame[0] = (char)n;
    depth = n;
    return recurse(n + 1) + frame[0];
}

void __MAIN(void) { depth = recurse(0); }
