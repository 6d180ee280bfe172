#include "platform/faults/guarded_call.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

constexpr int reportedByEarlierHandler = 42;

void touchNullPointer() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

void touchNullPointerBody(void*) { touchNullPointer(); }

// Stands in for a tool's or a host's own fault report.
void earlierHandler(int) { _exit(reportedByEarlierHandler); }

void installEarlierHandler() {
    struct sigaction action = {};
    action.sa_handler = earlierHandler;
    sigaction(SIGSEGV, &action, nullptr);
}

} // namespace

TEST(GuardedCall, AFaultInsideTheCallReturnsFromIt) {
    installFaultHandlers();
    const GuardedOutcome outcome = runGuarded(touchNullPointerBody, nullptr);
    removeFaultHandlers();
    EXPECT_TRUE(outcome.left);
    EXPECT_EQ(outcome.fault, ProcessorFault::AccessViolation);
}

using GuardedCallDeathTest = ::testing::Test;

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
