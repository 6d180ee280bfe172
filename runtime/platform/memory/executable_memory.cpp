/*
 * Maps anonymous pages readable, writable and executable; failure gives null.
 */
#include "platform/memory/executable_memory.h"

#include <sys/mman.h>

void* allocateExecutableMemory(size_t size) {
    // mmap refuses a zero length, so a size of zero asks for one byte, which maps one page.
    void* block = mmap(nullptr, size ? size : 1, PROT_READ | PROT_WRITE | PROT_EXEC,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}
