#include "fault_report.h"

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int reportedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

uintptr_t instructionOf(const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__i386__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#else
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#endif
}

void onUnguardedFault(int signal, siginfo_t* info, void* context) {
    char thread[32] = "?";
    pthread_getname_np(pthread_self(), thread, sizeof thread);
    const long tid = syscall(SYS_gettid);
    char line[256];
    const int length = std::snprintf(
        line, sizeof line,
        "unguarded fault: signal %d at address %p, instruction %#lx, thread \"%s\" (%s)\n", signal,
        info->si_addr, static_cast<unsigned long>(instructionOf(context)), thread,
        tid == getpid() ? "the program's thread" : "another thread");
    if (length > 0) (void)!write(2, line, std::strlen(line));
    void* frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
    // The instruction repeats and the fault ends the process as it would have.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
}

} // namespace

void reportUnguardedFaults() {
    // The first backtrace loads the unwinder: better here than inside a fault.
    void* frame[1];
    backtrace(frame, 1);
    struct sigaction action = {};
    action.sa_sigaction = onUnguardedFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : reportedSignals) {
        // A sanitizer's own report, where one is built in, says more.
        struct sigaction current = {};
        sigaction(signal, nullptr, &current);
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL)
            sigaction(signal, &action, nullptr);
    }
}
