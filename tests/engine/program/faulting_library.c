/* A user library whose functions fault in the ways a library's own code can: a write
   through a null pointer, a recursion that runs the stack out, an integer division by
   zero. */

volatile int zero = 0;

__attribute__((stdcall)) int WriteThroughNull(int value) {
    *(volatile int*)0 = value;
    return value;
}

#pragma GCC diagnostic ignored "-Winfinite-recursion"
__attribute__((stdcall)) int RecurseForEver(int depth) {
    volatile char frame[64];
    frame[0] = (char)depth;
    return RecurseForEver(depth + 1) + frame[0];
}

__attribute__((stdcall)) int DivideByZero(int value) { return value / zero; }
