/*
 * Runs a body so that processor faults and leaveGuardedCall bring control back to its runGuarded
 * by siglongjmp. Each runGuarded pushes a GuardFrame onto a per-thread chain headed by innermost,
 * so nested calls return to the nearest one, and it restores the outer frame when it returns.
 * onFault is installed process-wide by installFaultHandlers under a count. It classifies the
 * signal and jumps with 1 plus the fault's kind, while leaveGuardedCall jumps with 1. A fault with
 * no active frame puts back the earlier handler and lets the instruction run again under it.
 */
#include "platform/faults/guarded_call.h"

#include "platform/faults/process_end.h"
#include "platform/faults/signal_context.h"

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

struct GuardFrame {
    sigjmp_buf jump;
    // Written after sigsetjmp and read after the jump back.
    const char* volatile message = nullptr;
    const FaultEndInLoadedCode* endInLoadedCode = nullptr;
    GuardFrame* outer = nullptr;
};

// Per thread, because a fault's signal goes to the thread that faulted, and each thread jumps only
// to its own frames.
thread_local GuardFrame* innermost = nullptr;

constexpr int handledSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
// Filled by the first install in the same order as handledSignals, so each signal gets back its
// own earlier action.
struct sigaction previousActions[sizeof handledSignals / sizeof handledSignals[0]];
int installCount = 0;

// Faults this close below (or just above) the stack pointer are the stack running out.
constexpr uintptr_t stackOverflowReach = 64 * 1024;

bool looksLikeStackOverflow(const siginfo_t* info, const void* context) {
    const uintptr_t sp = stackPointer(context);
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    // For example, with sp at 0x200000, fault addresses from 0x1F0000 up to 0x200FFF count as the
    // stack running out.
    return address + stackOverflowReach >= sp && address < sp + 4096;
}

ProcessorFault classify(int signal, const siginfo_t* info, const void* context) {
    switch (signal) {
    case SIGSEGV:
        return looksLikeStackOverflow(info, context) ? ProcessorFault::StackOverflow
                                                     : ProcessorFault::AccessViolation;
    case SIGBUS: return ProcessorFault::AccessViolation;
    case SIGILL: return ProcessorFault::IllegalInstruction;
    case SIGFPE:
        // Only integer division by zero gets its own kind. Floating-point traps and the other
        // SIGFPE codes count as Other.
        return info->si_code == FPE_INTDIV ? ProcessorFault::IntegerDivideByZero
                                           : ProcessorFault::Other;
    default: return ProcessorFault::Other;
    }
}

// _dl_find_object may be called from a signal handler: it takes no lock and allocates
// nothing.
bool inLoadedObject(uintptr_t address) {
    dl_find_object found;
    return _dl_find_object(reinterpret_cast<void*>(address), &found) == 0;
}

[[noreturn]] void endProcess(const FaultEndInLoadedCode& end, ProcessorFault fault) {
    endProcessFromHandler(end.caption, end.textOf(fault), end.saveBeforeEnd, end.exitCode);
}

void onFault(int signal, siginfo_t* info, void* context) {
    GuardFrame* frame = innermost;
    if (!frame) {
        // Not ours: the instruction repeats under the handler that was there before ours
        // (the default, unless a host or a tool installed its own), so its report is not lost.
        for (size_t i = 0; i < sizeof handledSignals / sizeof handledSignals[0]; ++i)
            if (handledSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
        return;
    }
    const ProcessorFault fault = classify(signal, info, context);
    // A fault in a loaded object ends the process inside the handler. Code outside every object,
    // such as program code copied into memory, goes on to the jump.
    if (frame->endInLoadedCode && inLoadedObject(interruptedInstruction(context)))
        endProcess(*frame->endInLoadedCode, fault);
    // The value is at least 2 here, which sets a fault apart from leaveGuardedCall's 1.
    siglongjmp(frame->jump, 1 + static_cast<int>(fault));
}

void ensureAlternateStack() {
    // sigaltstack sets the stack of the calling thread only, so this is done once per thread. A
    // failed attempt leaves done false, so a later call tries again.
    static thread_local bool done = false;
    if (done) return;
    static constexpr size_t size = 256 * 1024;
    stack_t stack{};
    stack.ss_sp = std::malloc(size);
    stack.ss_size = size;
    if (stack.ss_sp && sigaltstack(&stack, nullptr) == 0) done = true;
}

} // namespace

GuardedOutcome runGuarded(void (*body)(void*), void* context,
                          const FaultEndInLoadedCode* endInLoadedCode) {
    GuardFrame frame;
    frame.endInLoadedCode = endInLoadedCode;
    frame.outer = innermost;
    GuardedOutcome outcome;
    // Saving the signal mask lets a jump out of the handler restore the mask as it was here.
    const int jumped = sigsetjmp(frame.jump, 1);
    if (jumped == 0) {
        // Set only after sigsetjmp has filled the buffer, so no jump can reach a frame that is not
        // ready.
        innermost = &frame;
        body(context);
    } else {
        outcome.left = true;
        outcome.message = frame.message;
        // Value 1 is leaveGuardedCall; faults come as 1 + their kind.
        outcome.fault = static_cast<ProcessorFault>(jumped - 1);
    }
    // Reached after a normal return and after a jump alike, so the frame is popped either way.
    innermost = frame.outer;
    return outcome;
}

void leaveGuardedCall(const char* message) {
    GuardFrame* frame = innermost;
    // With no frame there is nowhere to jump to.
    if (!frame) std::abort();
    frame->message = message;
    siglongjmp(frame->jump, 1);
}

void installFaultHandlers() {
    // Only the first of nested installs saves the previous actions and sets the handler.
    if (installCount++ > 0) return;
    ensureAlternateStack();
    struct sigaction action = {};
    action.sa_sigaction = onFault;
    // SA_ONSTACK lets the handler run even when the fault is the thread's own stack running out.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof handledSignals / sizeof handledSignals[0]; ++i)
        sigaction(handledSignals[i], &action, &previousActions[i]);
}

void removeFaultHandlers() {
    // A remove without an install does nothing. Only the last remove restores the saved actions.
    if (installCount == 0 || --installCount > 0) return;
    for (size_t i = 0; i < sizeof handledSignals / sizeof handledSignals[0]; ++i)
        sigaction(handledSignals[i], &previousActions[i], nullptr);
}
