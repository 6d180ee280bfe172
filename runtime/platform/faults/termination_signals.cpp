#include "platform/faults/termination_signals.h"

#include "platform/faults/guarded_call.h"
#include "platform/faults/process_end.h"
#include "platform/faults/signal_context.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>

std::atomic<int> termination_detail::arrivedSignal{0};

namespace {

constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

const TerminationEnd* routedEnd = nullptr;
pid_t routingProcess = 0;
pthread_t programThread;
// The handler writes one byte into it as the first signal arrives; nothing ever reads it,
// so that its reading end stays readable from then on.
int arrivalPipe[2] = {-1, -1};

std::mutex notifyLock;
void (*currentNotify)() = nullptr;
bool helperSawArrival = false;

bool inProgramCode(const void* context) {
    const uintptr_t at = interruptedInstruction(context);
    const auto begin = reinterpret_cast<uintptr_t>(routedEnd->programCode);
    return at >= begin && at - begin < routedEnd->programCodeSize;
}

// As the default action would end it: the handler steps aside and the signal comes again,
// let through on this thread.
[[noreturn]] void dieBy(int signal) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// True for the first termination signal, which it records and announces.
bool firstArrival(int signal) {
    int none = 0;
    if (!termination_detail::arrivedSignal.compare_exchange_strong(none, signal)) return false;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(arrivalPipe[1], &byte, 1);
    return true;
}

void onTerminationSignal(int signal, siginfo_t*, void* context) {
    if (getpid() != routingProcess) dieBy(signal);
    const int savedErrno = errno;
    if (!pthread_equal(pthread_self(), programThread)) {
        pthread_kill(programThread, signal);
        errno = savedErrno;
        return;
    }
    const bool first = firstArrival(signal);
    if (inProgramCode(context)) leaveGuardedCall(nullptr);
    if (!first) {
        // The files are written out once: where this thread's own ending is already writing
        // them (a fault, a lost display), the insistent signal ends the process at once;
        // where another thread's is, that one ends it.
        if (beginProcessEnd() && routedEnd->saveBeforeEnd) routedEnd->saveBeforeEnd();
        dieBy(terminationSignal());
    }
    errno = savedErrno;
}

// Leaves the handler's context for the message pump's: waits for the byte, then notifies.
void awaitArrival() {
    pollfd arrival{arrivalPipe[0], POLLIN, 0};
    while (poll(&arrival, 1, -1) <= 0) {
    }
    std::lock_guard<std::mutex> hold(notifyLock);
    helperSawArrival = true;
    if (currentNotify) currentNotify();
}

// The helper takes none of the signals itself.
bool startHelper() {
    sigset_t blocked, before;
    sigemptyset(&blocked);
    for (const int signal : terminationSignals) sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    bool started = true;
    try {
        std::thread(awaitArrival).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

} // namespace

void routeTerminationSignals(const TerminationEnd* end) {
    // Without its pipe or its helper, the signals end the process as they always did.
    if (pipe2(arrivalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    if (!startHelper()) {
        close(arrivalPipe[0]);
        close(arrivalPipe[1]);
        arrivalPipe[0] = arrivalPipe[1] = -1;
        return;
    }
    routedEnd = end;
    routingProcess = getpid();
    programThread = pthread_self();
    struct sigaction action = {};
    action.sa_sigaction = onTerminationSignal;
    // On the alternate stack where the thread has one: the program's recursion may have
    // spent its own.
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : terminationSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : terminationSignals) {
        struct sigaction before = {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

int terminationDescriptor() { return arrivalPipe[0]; }

void notifyOfTermination(void (*notify)()) {
    std::lock_guard<std::mutex> hold(notifyLock);
    currentNotify = notify;
    if (notify && helperSawArrival) notify();
}

void endByTerminationSignal() {
    if (const int signal = terminationSignal()) dieBy(signal);
}
