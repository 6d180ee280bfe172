// Library worker threads (the GL driver's among them) start with every signal blocked. A
// fault on such a thread runs no handler: the process ends by the signal without a word,
// and the fault report never shows. The fuzzer's own pthread_create, which the libraries'
// calls reach before the C library's, starts every thread with the fault signals let
// through; the signals that the blocking is meant for stay blocked.
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace {

struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
};

void* startWithFaultSignals(void* start) {
    const ThreadStart begin = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    sigset_t faults;
    sigemptyset(&faults);
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaddset(&faults, signal);
    pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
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
