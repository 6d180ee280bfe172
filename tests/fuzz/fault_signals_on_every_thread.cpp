// Library worker threads (the GL driver's among them) start with every signal blocked. A
// fault on such a thread runs no handler: the process ends by the signal with no report
// (natively without a word). The fuzzer's own pthread_create, which the libraries'
// calls reach before the C library's, starts every thread with the fault signals let
// through; the signals that the blocking is meant for stay blocked.
#include "fault_report.h"

#include <dlfcn.h>
#include <pthread.h>

namespace {

struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
};

void* startWithFaultSignals(void* start) {
    const ThreadStart begin = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    letFaultSignalsThrough();
    return begin.routine(begin.argument);
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    auto* start = new ThreadStart{routine, argument};
    const int result = create(thread, attributes, startWithFaultSignals, start);
    if (result != 0) delete start;
    return result;
}
