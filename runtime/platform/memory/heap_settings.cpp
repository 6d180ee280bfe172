#include "platform/memory/heap_settings.h"

#include <malloc.h>

void keepLargeBlocksInHeap() {
    constexpr int largestHeapBlock = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    // As the library's own adjustment would have it: the top of the heap is given back
    // only when twice that much lies free there.
    mallopt(M_TRIM_THRESHOLD, 2 * largestHeapBlock);
}
