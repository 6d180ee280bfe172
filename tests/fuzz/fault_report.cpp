#include "fault_report.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// SIGTRAP among them: a jump to a wild address that lands on a breakpoint byte ends there.
// SIGABRT too: glibc's heap checks end the process with it, and their message names no
// place.
constexpr int reportedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};

// The code of one loaded object: where its executable segment lies and where it was
// loaded (0 for the program itself, which is not position-independent).
struct CodeRange {
    uintptr_t begin, end, base;
    const char* file;
};

CodeRange codeRanges[128];
int codeRangeCount = 0;

int noteCodeRanges(dl_phdr_info* object, size_t, void*) {
    for (int k = 0; k < object->dlpi_phnum && codeRangeCount < 128; ++k) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[k];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
        codeRanges[codeRangeCount++] = {begin, begin + segment.p_memsz, object->dlpi_addr,
                                        object->dlpi_name && *object->dlpi_name ? object->dlpi_name
                                                                                : "the program"};
    }
    return 0;
}

const CodeRange* codeRangeOf(uintptr_t address) {
    for (int k = 0; k < codeRangeCount; ++k)
        if (address >= codeRanges[k].begin && address < codeRanges[k].end) return &codeRanges[k];
    return nullptr;
}

// The faulting thread's instruction, stack and frame pointers.
struct FaultRegisters {
    uintptr_t instruction, stack, frame;
};

FaultRegisters registersOf(const void* context) {
    const auto& registers = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs;
#if defined(__i386__)
    return {static_cast<uintptr_t>(registers[REG_EIP]), static_cast<uintptr_t>(registers[REG_ESP]),
            static_cast<uintptr_t>(registers[REG_EBP])};
#else
    return {static_cast<uintptr_t>(registers[REG_RIP]), static_cast<uintptr_t>(registers[REG_RSP]),
            static_cast<uintptr_t>(registers[REG_RBP])};
#endif
}

void say(const char* text) { (void)!write(2, text, std::strlen(text)); }

struct StackRange {
    uintptr_t base = 0, top = 0;
};

StackRange stackOf(pthread_t thread) {
    StackRange range;
    pthread_attr_t attributes;
    if (pthread_getattr_np(thread, &attributes) != 0) return range;
    void* base = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attributes, &base, &size);
    pthread_attr_destroy(&attributes);
    range.base = reinterpret_cast<uintptr_t>(base);
    range.top = range.base + size;
    return range;
}

// The program's thread's stack, found as the reports are set up: finding it reads
// /proc/self/maps through the heap, whose lock an abort of its checks still holds.
StackRange programStack;

StackRange stackOfThisThread() {
    return syscall(SYS_gettid) == getpid() ? programStack : stackOf(pthread_self());
}

// Every word of the used stack that points into code, outermost last: return addresses
// among them name the calls that led here even where the unwinder cannot follow (a jump
// to a wild address leaves no frame it understands). Each is given as its object and the
// offset into it, for addr2line.
void sayCodeOnStack(const void* context) {
    const StackRange stack = stackOfThisThread();
    const uintptr_t top = stack.top;
    uintptr_t at = registersOf(context).stack;
    if (at < stack.base || at >= top) return;
    codeRangeCount = 0;
    dl_iterate_phdr(noteCodeRanges, nullptr);
    say("code addresses on the stack:\n");
    int shown = 0;
    for (at &= ~uintptr_t(3); at + sizeof(uintptr_t) <= top && shown < 80;
         at += sizeof(uintptr_t)) {
        const uintptr_t word = *reinterpret_cast<const uintptr_t*>(at);
        const CodeRange* range = codeRangeOf(word);
        if (!range) continue;
        char line[256];
        std::snprintf(line, sizeof line, "  %s %#lx\n", range->file,
                      static_cast<unsigned long>(word - range->base));
        say(line);
        ++shown;
    }
}

// The signal ends the process as it would have: raised again, it waits until the handler
// returns (which the caller does next), since a trap's instruction does not repeat as a
// fault's does.
void endAsTheSignalWould(int signal) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
    raise(signal);
}

// Whether the word on the stack is a return address: the instruction before it is a
// call, direct (E8 and 4 bytes) or through a register or memory (FF /2, 2 to 7 bytes).
bool followsCall(uintptr_t word, const CodeRange& range) {
    if (word < range.begin + 7) return false;
    const auto* code = reinterpret_cast<const uint8_t*>(word);
    if (code[-5] == 0xE8) return true;
    for (int length = 2; length <= 7; ++length)
        if (code[-length] == 0xFF && (code[-length + 1] >> 3 & 7) == 2) return true;
    return false;
}

// The return addresses on the used stack, innermost first, as backtrace_symbols_fd writes
// its frames. An abort reaches its handler through a signal frame that the unwinder
// cannot always follow (under qemu-i386 it faults in it); the stack above the
// interrupted frame holds the return addresses of every call that led to it.
void sayReturnAddressesOnStack(const void* context) {
    const StackRange stack = stackOfThisThread();
    const uintptr_t top = stack.top;
    uintptr_t at = registersOf(context).stack;
    if (at < stack.base || at >= top) return;
    codeRangeCount = 0;
    dl_iterate_phdr(noteCodeRanges, nullptr);
    int shown = 0;
    for (at &= ~uintptr_t(3); at + sizeof(uintptr_t) <= top && shown < 48;
         at += sizeof(uintptr_t)) {
        const uintptr_t word = *reinterpret_cast<const uintptr_t*>(at);
        const CodeRange* range = codeRangeOf(word);
        if (!range || !followsCall(word, *range)) continue;
        Dl_info found = {};
        dladdr(reinterpret_cast<void*>(word - 1), &found);
        char line[512];
        if (found.dli_sname)
            std::snprintf(
                line, sizeof line, "%s(%s+%#lx) [%#lx]\n", range->file, found.dli_sname,
                static_cast<unsigned long>(word - reinterpret_cast<uintptr_t>(found.dli_saddr)),
                static_cast<unsigned long>(word));
        else
            std::snprintf(line, sizeof line, "%s(+%#lx) [%#lx]\n", range->file,
                          static_cast<unsigned long>(word - range->base),
                          static_cast<unsigned long>(word));
        say(line);
        ++shown;
    }
}

void onUnguardedFault(int signal, siginfo_t* info, void* context) {
    char thread[32] = "?";
    pthread_getname_np(pthread_self(), thread, sizeof thread);
    const long tid = syscall(SYS_gettid);
    const FaultRegisters registers = registersOf(context);
    char line[320];
    // On a line of its own: a heap check's message may not end its line.
    const int length = std::snprintf(
        line, sizeof line,
        "\nunguarded fault: signal %d at address %p, instruction %#lx (stack %#lx, frame %#lx), "
        "thread \"%s\" (%s)\n",
        signal, info->si_addr, static_cast<unsigned long>(registers.instruction),
        static_cast<unsigned long>(registers.stack), static_cast<unsigned long>(registers.frame),
        thread, tid == getpid() ? "the program's thread" : "another thread");
    if (length > 0) say(line);
    if (signal == SIGABRT) {
        say("backtrace:\n");
        sayReturnAddressesOnStack(context);
        endAsTheSignalWould(signal);
        return;
    }
    // Before the unwinder, which may fault itself on a wild frame.
    sayCodeOnStack(context);
    // From the frame that was interrupted: the handler's own frames name no place.
    void* frames[48];
    const int count = backtrace(frames, 48);
    int first = 0;
    while (first < count && reinterpret_cast<uintptr_t>(frames[first]) != registers.instruction)
        ++first;
    // Not found (an unwinder that gives the interrupted frame's return address): the
    // handler's frame and the signal's return path come first.
    if (first == count) first = count > 2 ? 2 : 0;
    say("backtrace:\n");
    backtrace_symbols_fd(frames + first, count - first, 2);
    endAsTheSignalWould(signal);
}

} // namespace

void letFaultSignalsThrough() {
    sigset_t faults;
    sigemptyset(&faults);
    for (const int signal : reportedSignals) sigaddset(&faults, signal);
    pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
}

void reportUnguardedFaults() {
    if (syscall(SYS_gettid) == getpid()) programStack = stackOf(pthread_self());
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
