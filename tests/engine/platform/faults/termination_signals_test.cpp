// The signals stay routed for the rest of a process's life, so every case runs in a death
// test's child process, which ends as the case says: by a signal, or with an exit code
// that names the check that failed (0 when all held).

#include "platform/faults/termination_signals.h"

#include "platform/faults/guarded_call.h"
#include "platform/faults/process_end.h"
#include "platform/memory/executable_memory.h"

#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

using TerminationSignalsDeathTest = ::testing::Test;

constexpr int allHeld = 0;

std::atomic<int> notifications{0};
void countNotification() { ++notifications; }

void awaitNotifications(int count) {
    while (notifications < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool descriptorReadable() {
    pollfd entry{terminationDescriptor(), POLLIN, 0};
    return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

// Stands in for the writing out of open files.
void saveBeforeEnd() {
    static const char saved[] = "saved\n";
    if (write(STDERR_FILENO, saved, sizeof saved - 1) < 0) return;
}

const TerminationEnd noProgram{nullptr, 0, saveBeforeEnd};

} // namespace

// A signal sent to another thread reaches the program's thread; the notification comes
// once, and at once to one set afterwards; the descriptor turns readable. Then the end
// is the signal's.
TEST_F(TerminationSignalsDeathTest, ASignalOnAnotherThreadIsRecordedAndNotifiedOnce) {
    EXPECT_EXIT(
        {
            routeTerminationSignals(&noProgram);
            notifyOfTermination(countNotification);
            if (terminationSignal() != 0 || descriptorReadable()) _exit(1);
            int wake[2];
            if (pipe(wake) != 0) _exit(2);
            std::thread other([&wake] {
                char byte;
                if (read(wake[0], &byte, 1) < 0) _exit(3);
            });
            pthread_kill(other.native_handle(), SIGTERM);
            awaitNotifications(1);
            if (terminationSignal() != SIGTERM || !descriptorReadable()) _exit(4);
            notifyOfTermination(countNotification);
            if (notifications != 2) _exit(5);
            notifyOfTermination(nullptr);
            if (write(wake[1], "x", 1) != 1) _exit(6);
            other.join();
            endByTerminationSignal();
            _exit(7);
        },
        ::testing::KilledBySignal(SIGTERM), "^$");
}

// The first signal only asks; a second ends the process at once, saving first, by the
// signal that asked.
TEST_F(TerminationSignalsDeathTest, ASecondSignalSavesAndEndsByTheFirst) {
    EXPECT_EXIT(
        {
            routeTerminationSignals(&noProgram);
            raise(SIGHUP);
            if (terminationSignal() != SIGHUP) _exit(1);
            raise(SIGINT);
            _exit(2);
        },
        ::testing::KilledBySignal(SIGHUP), "^saved\n$");
}

namespace {

// A lost display ends the process on the program's thread; while it writes the files out,
// two termination signals come.
void saveWhileTwoSignalsCome() {
    static const char saving[] = "saving\n";
    if (write(STDERR_FILENO, saving, sizeof saving - 1) < 0) return;
    raise(SIGTERM);
    raise(SIGINT);
}

} // namespace

// The second signal ends the process at once, by the first, and writes the files out no
// second time: the ending under way is already writing them.
TEST_F(TerminationSignalsDeathTest, ASecondSignalWhileTheProcessEndsOnItsThreadSavesNothing) {
    EXPECT_EXIT(
        {
            routeTerminationSignals(&noProgram);
            endProcessFromHandler("Error!", "lost", saveWhileTwoSignalsCome, 1);
        },
        ::testing::KilledBySignal(SIGTERM), "^Error!: lost\nsaving\n$");
}

namespace {

volatile uint8_t loopRuns = 0;

// Runs code copied into memory, as a linked program is, that marks that it runs and then
// loops, while another thread sends SIGINT once it has marked; ends the process with
// allHeld when the signal left the guarded call silently.
void interruptACopiedLoop() {
    const uint32_t mark = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&loopRuns));
    // mov byte [mark], 1; jmp $
    const uint8_t loop[] = {
        0xc6, 0x05, uint8_t(mark), uint8_t(mark >> 8), uint8_t(mark >> 16), uint8_t(mark >> 24),
        1,    0xeb, 0xfe};
    void* code = allocateExecutableMemory(sizeof loop);
    if (!code) _exit(1);
    std::memcpy(code, loop, sizeof loop);
    static TerminationEnd program;
    program = {code, sizeof loop, saveBeforeEnd};
    routeTerminationSignals(&program);
    const pthread_t programThread = pthread_self();
    std::thread sender([programThread] {
        while (!loopRuns) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pthread_kill(programThread, SIGINT);
    });
    const GuardedOutcome outcome =
        runGuarded([](void* entry) { reinterpret_cast<void (*)()>(entry)(); }, code);
    sender.join();
    if (!outcome.left || outcome.message || outcome.fault != ProcessorFault::None) _exit(2);
    if (terminationSignal() != SIGINT) _exit(3);
    _exit(allHeld);
}

} // namespace

// A signal that stops the program's own code leaves the guarded call at once, silently.
TEST_F(TerminationSignalsDeathTest, ASignalInTheProgramsCodeLeavesTheRun) {
    EXPECT_EXIT(interruptACopiedLoop(), ::testing::ExitedWithCode(allHeld), "^$");
}

// A process forked from the routed one (message boxes run in one) dies by the signal as
// it would without the handler; a signal started ignored stays ignored.
TEST_F(TerminationSignalsDeathTest, AForkedChildDiesByTheSignalAndAnIgnoredOneStaysIgnored) {
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            routeTerminationSignals(&noProgram);
            raise(SIGHUP);
            if (terminationSignal() != 0) _exit(1);
            const pid_t child = fork();
            if (child == 0) {
                raise(SIGTERM);
                _exit(2);
            }
            int status = 0;
            if (waitpid(child, &status, 0) != child) _exit(3);
            if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) _exit(4);
            if (terminationSignal() != 0) _exit(5);
            _exit(allHeld);
        },
        ::testing::ExitedWithCode(allHeld), "^$");
}
