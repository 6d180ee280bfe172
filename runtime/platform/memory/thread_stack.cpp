#include "platform/memory/thread_stack.h"

#include <pthread.h>

// For the process's first thread the C library reads the stack's mapping and its size
// limit; for the others it gives the stack it made, without the guard page.
uintptr_t lowestStackAddress() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    void* lowest = nullptr;
    size_t size = 0;
    const bool found = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    return found ? reinterpret_cast<uintptr_t>(lowest) : 0;
}
