/* A user library whose function recurses for ever, taking a small block of the heap at
   each level and keeping it. With nothing given back, the allocator's per-thread cache
   stays empty and every allocation goes to the shared heap, under the allocator's lock;
   the function's frame is small, so the stack runs out at the deepest point of a level,
   inside the allocator. */
#include <stdlib.h>

#pragma GCC diagnostic ignored "-Winfinite-recursion"
__attribute__((stdcall)) int AllocateForEver(int depth) {
    char* volatile block = malloc(16);
    const int deeper = AllocateForEver(depth + 1);
    free(block);
    return deeper;
}
