#pragma once

#include <atomic>
#include <cstddef>

// The signals that ask a process to end (SIGTERM, SIGINT from Ctrl+C, SIGHUP as the
// terminal closes) end the program as its other endings do: the run ends through its
// normal path on the program's thread (its modules torn down, its open files closed), and
// the process then dies by the signal, so that its parent sees the end it expects (exit
// status 128 plus the signal's number to a shell).
//
// The handler does nothing but record the signal and wake a helper thread; the helper
// tells the message pump (notifyOfTermination). Where the program's thread is:
//   - in the program's own code: it leaves the run at once, as after a fault there;
//   - in a command: the command's waits end early, and the run ends as the command
//     returns (every command asks terminationSignal as it starts and as it returns);
//   - anywhere else (a user library's function, a long call of the engine that neither
//     pumps nor waits): the run ends as it comes back through a command or the pump. A
//     second termination signal ends the process at once from the handler, writing out
//     what the program's open files hold first (saveBeforeEnd), as a fault in loaded code
//     does. No time-out forces that end by itself: a long command (a save, a copy) that
//     is still making progress would lose the very data the ending is meant to keep.
// A signal that arrives on another thread is handed to the program's thread. A process
// forked from this one (message boxes run in one) dies by the signal as it would without
// the handler, so that nothing is saved twice.

struct TerminationEnd {
    // The program's code, which a signal may interrupt and leave at once: the code runs
    // inside a guarded call only (guarded_call.h), and holds no state of the engine.
    const void* programCode;
    size_t programCodeSize;
    // Called inside the handler on the program's thread, for a second signal: saves what
    // must outlive the process with async-signal-safe calls alone, taking no lock.
    void (*saveBeforeEnd)();
};

// Takes SIGTERM, SIGINT and SIGHUP for the program that the calling thread runs, for the
// rest of the process's life; a signal that the process was started with ignored (as
// nohup and a shell's & do) stays ignored. Called once; the end must outlive the process.
void routeTerminationSignals(const TerminationEnd* end);

namespace termination_detail {
extern std::atomic<int> arrivedSignal;
} // namespace termination_detail

// The termination signal that arrived first, or 0 while none has (always 0 where the
// signals are not routed). Cheap enough to be asked on every command call.
inline int terminationSignal() {
    return termination_detail::arrivedSignal.load(std::memory_order_relaxed);
}

// A descriptor that becomes readable once a termination signal has arrived, for waits
// that poll descriptors to end early; -1 where the signals are not routed. It is never to
// be read.
int terminationDescriptor();

// Has notify called once, from another thread, as a termination signal arrives, or at
// once when one has already arrived; null stops it, waiting for a call in progress. One
// notification is set at a time; notify must not call back into this.
void notifyOfTermination(void (*notify)());

// Where a termination signal arrived, ends the process by it as its default action does;
// returns otherwise. For the end of the program's thread, once the run has ended.
void endByTerminationSignal();
