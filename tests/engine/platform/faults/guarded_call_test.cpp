/*
 * Tests runGuarded, which runs a function with its argument once installFaultHandlers is in place
 * and reports a processor fault in a GuardedOutcome rather than letting the process die. A fault
 * outside every guarded call, or on another thread, goes to the SIGSEGV handler set earlier, which
 * here exits with 42; with no such handler the process dies by the signal. When a
 * FaultEndInLoadedCode is given, a fault in the test binary's own code prints its line, runs the
 * save step and exits with the end's code. A fault in code copied into executable memory still
 * returns from the call. The death tests run in child processes because these handlers and faults
 * act on the whole process.
 */
#include "platform/faults/guarded_call.h"

#include "platform/memory/executable_memory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// This exit code shows that earlierHandler ran, not a plain death by SIGSEGV.
constexpr int reportedByEarlierHandler = 42;

void touchNullPointer() {
    // volatile keeps the store to address zero from being removed, so the fault really happens.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

// It matches the void(void*) form that runGuarded takes and ignores its argument.
void touchNullPointerBody(void*) { touchNullPointer(); }

// Stands in for a tool's or a host's own fault report.
void earlierHandler(int) { _exit(reportedByEarlierHandler); }

void installEarlierHandler() {
    // Zero-initialising clears the flags and the mask, so only the handler is set.
    struct sigaction action = {};
    action.sa_handler = earlierHandler;
    sigaction(SIGSEGV, &action, nullptr);
}

} // namespace

TEST(GuardedCall, AFaultInsideTheCallReturnsFromIt) {
    installFaultHandlers();
    const GuardedOutcome outcome = runGuarded(touchNullPointerBody, nullptr);
    // The handlers are removed, so later tests in this process get the default SIGSEGV handling
    // again.
    removeFaultHandlers();
    EXPECT_TRUE(outcome.left);
    EXPECT_EQ(outcome.fault, ProcessorFault::AccessViolation);
}

using GuardedCallDeathTest = ::testing::Test;

// The order matters: earlierHandler is installed first, so it is the handler there before
// installFaultHandlers.
TEST_F(GuardedCallDeathTest, AFaultOutsideEveryCallReachesTheHandlerInstalledBefore) {
    EXPECT_EXIT(
        {
            installEarlierHandler();
            installFaultHandlers();
            touchNullPointer();
        },
        ::testing::ExitedWithCode(reportedByEarlierHandler), "");
}

TEST_F(GuardedCallDeathTest, AFaultOnAnotherThreadIsNotTakenByThisThreadsCall) {
    EXPECT_EXIT(
        {
            installEarlierHandler();
            installFaultHandlers();
            runGuarded(
                [](void*) {
                    // The fault happens on a new thread while this thread is inside runGuarded,
                    // and exit code 42 shows the guard did not take it.
                    std::thread other(touchNullPointer);
                    other.join();
                },
                nullptr);
        },
        ::testing::ExitedWithCode(reportedByEarlierHandler), "");
}

TEST_F(GuardedCallDeathTest, WithoutAnEarlierHandlerAFaultOutsideEndsTheProcess) {
    EXPECT_EXIT(
        {
            installFaultHandlers();
            touchNullPointer();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

namespace {

// 7 is the end's exit code, and 8 is reached only if runGuarded returns after the fault.
constexpr int endedByFault = 7;
constexpr int returnedFromTheCall = 8;

// It supplies the text after "Fault: " in the expected lines, such as "Fault: divide by zero".
const char* faultText(ProcessorFault fault) {
    switch (fault) {
    case ProcessorFault::AccessViolation: return "access violation";
    case ProcessorFault::IllegalInstruction: return "illegal instruction";
    case ProcessorFault::IntegerDivideByZero: return "divide by zero";
    case ProcessorFault::StackOverflow: return "stack overflow";
    default: return "other fault";
    }
}

// Stands in for the saving of open files: a line after the fault's.
void saveBeforeEnd() {
    // sizeof minus one leaves out the terminating NUL, so exactly "saved\n" is written after the
    // fault line.
    static const char saved[] = "saved\n";
    if (write(STDERR_FILENO, saved, sizeof saved - 1) < 0) return;
}

const FaultEndInLoadedCode endWithLine{"Fault", faultText, saveBeforeEnd, endedByFault};

// volatile keeps the compiler from seeing a division by a constant zero and from dropping the
// stored result.
volatile int zero = 0;
volatile int quotient;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
// frame[0] is used after the recursive call, so the call is not a tail call, and each level keeps
// 256 bytes until the stack runs out.
int recurseForever(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    return recurseForever(depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

struct LoadedCodeCase {
    const char* name;
    void (*fault)();
    const char* line;
};

// Each pattern needs stderr to hold exactly the fault line followed by "saved".
const LoadedCodeCase loadedCodeCases[] = {
    {"null pointer", touchNullPointer, "^Fault: access violation\nsaved\n$"},
    {"ud2", [] { __builtin_trap(); }, "^Fault: illegal instruction\nsaved\n$"},
    {"division", [] { quotient = 7 / zero; }, "^Fault: divide by zero\nsaved\n$"},
    {"recursion", [] { quotient = recurseForever(0); }, "^Fault: stack overflow\nsaved\n$"},
};

// Code copied into memory at run time, as a linked program is.
struct CopiedCodeCase {
    const char* name;
    std::vector<uint8_t> code;
    ProcessorFault fault;
};

} // namespace

// The call must not return: whatever ran after it (a report, the closing of a run) could
// wait for ever on a lock that the faulting code holds. What the end saves, it saves after
// the line, before the process ends.
TEST_F(GuardedCallDeathTest, AFaultInLoadedCodeEndsTheProcessWithItsLineWhenAnEndIsGiven) {
    // EXPECT_EXIT forks a separate child for each case, so each fault ends only its own process.
    for (const LoadedCodeCase& c : loadedCodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                installFaultHandlers();
                runGuarded([](void* fault) { reinterpret_cast<void (*)()>(fault)(); },
                           reinterpret_cast<void*>(c.fault), &endWithLine);
                _exit(returnedFromTheCall);
            },
            ::testing::ExitedWithCode(endedByFault), c.line);
    }
}

TEST(GuardedCall, AFaultInCodeCopiedIntoMemoryReturnsFromTheCallEvenWithAnEnd) {
    const CopiedCodeCase cases[] = {
        {"mov dword [0], 1",
         {0xc7, 0x05, 0, 0, 0, 0, 1, 0, 0, 0, 0xc3},
         ProcessorFault::AccessViolation},
        {"ud2", {0x0f, 0x0b}, ProcessorFault::IllegalInstruction},
        {"call to itself", {0xe8, 0xfb, 0xff, 0xff, 0xff}, ProcessorFault::StackOverflow},
    };
    // The handlers are installed once for all three cases, since each case returns from
    // runGuarded.
    installFaultHandlers();
    for (const CopiedCodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        void* code = allocateExecutableMemory(c.code.size());
        ASSERT_NE(code, nullptr);
        std::memcpy(code, c.code.data(), c.code.size());
        const GuardedOutcome outcome = runGuarded(
            [](void* entry) { reinterpret_cast<void (*)()>(entry)(); }, code, &endWithLine);
        EXPECT_TRUE(outcome.left);
        EXPECT_EQ(outcome.fault, c.fault);
    }
    removeFaultHandlers();
}
