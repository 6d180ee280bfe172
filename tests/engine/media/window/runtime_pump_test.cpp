/*
 * Tests the message pump of gxRuntime. Requests sent with postMessage are taken only when
 * keepRunning or delay pumps, and the recording debugger_ lists each change as "stop", "run" or
 * "error ...". The OpenRuntime fixture supplies runtime_ and debugger_. Tests that block the pump
 * while it is suspended get their requests from a second thread through postLater. The
 * RuntimeReports tests open their own runtime to check error boxes through a message box hook and
 * that raiseRuntimeError reports and then throws ebEx.
 */
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "media/window/gx_runtime.h"
#include "platform/window/event_translation.h"
#include "program/builtin_debugger.h"
#include "runtime_fixture.h"
#include "sdl_events.h"

#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using RuntimePump = OpenRuntime;

TEST_F(RuntimePump, OnlyOneRuntimeIsOpenAtATime) {
    EXPECT_EQ(gxRuntime::current(), runtime_);
    // While a runtime is open, a second open returns null and leaves the first one current.
    EXPECT_EQ(gxRuntime::openRuntime(nullptr, "", &debugger_), nullptr);
    gxRuntime::closeRuntime(nullptr);
    EXPECT_EQ(gxRuntime::current(), runtime_)
        << "closing anything but the open object does nothing";
}

// Requests wait in the queue until keepRunning pumps, so every check of debugger_.events comes
// after a pump.
TEST_F(RuntimePump, RedundantSuspendAndResumeRequestsAreIgnored) {
    runtime_->postMessage(resumeRequest);
    EXPECT_TRUE(runtime_->keepRunning());
    EXPECT_THAT(debugger_.events, IsEmpty()) << "a resume request while running";

    // The second suspend request comes while already suspended and records nothing, so the three
    // requests give one "stop" and one "run".
    runtime_->postMessage(suspendRequest);
    runtime_->postMessage(suspendRequest);
    runtime_->postMessage(resumeRequest);
    EXPECT_TRUE(runtime_->keepRunning());
    EXPECT_THAT(debugger_.events, ElementsAre("stop", "run"));
    EXPECT_FALSE(runtime_->suspended());

    // stop() suspends without a pump, and a second stop while suspended adds no event.
    runtime_->stop();
    runtime_->stop();
    EXPECT_THAT(debugger_.events, ElementsAre("stop", "run", "stop")) << "Stop while suspended";
}

// Posts the messages from another thread once the test's thread has had time to block.
std::thread postLater(gxRuntime* runtime, std::vector<int> messages) {
    // The messages vector is captured by value, so the list the caller passed may go away before
    // the thread posts.
    return std::thread([runtime, messages] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const int message : messages) runtime->postMessage(message);
    });
}

TEST_F(RuntimePump, WhileSuspendedThePumpWaitsForTheResumeRequest) {
    runtime_->stop();
    std::thread poster = postLater(runtime_, {suspendRequest, resumeRequest});
    // After stop(), keepRunning blocks until the resume request. The suspend request that comes
    // first, while already suspended, records nothing.
    const bool running = runtime_->keepRunning();
    poster.join();
    EXPECT_TRUE(running);
    EXPECT_THAT(debugger_.events, ElementsAre("stop", "run"));
}

TEST_F(RuntimePump, WhileSuspendedThePumpWaitsForTheEndRequest) {
    runtime_->stop();
    std::thread poster = postLater(runtime_, {endRequest});
    // While suspended, delay(0) waits like keepRunning instead of returning at once, and the end
    // request makes it return false without a "run".
    const bool running = runtime_->delay(0);
    poster.join();
    EXPECT_FALSE(running);
    EXPECT_THAT(debugger_.events, ElementsAre("stop"));
}

TEST_F(RuntimePump, DelayZeroTakesWhatIsQueuedAndReturns) {
    runtime_->postMessage(suspendRequest);
    runtime_->postMessage(resumeRequest);
    // When not suspended, delay(0) takes both queued requests in one call and returns without
    // waiting.
    EXPECT_TRUE(runtime_->delay(0));
    EXPECT_THAT(debugger_.events, ElementsAre("stop", "run"));
    runtime_->postMessage(endRequest);
    EXPECT_FALSE(runtime_->delay(0));
}

TEST_F(RuntimePump, DelayPumpsUntilTheEndRequest) {
    std::thread poster = postLater(runtime_, {endRequest});
    // 60000 ms is only a bound: the end request from the other thread makes delay return false
    // long before it.
    const bool running = runtime_->delay(60000);
    poster.join();
    EXPECT_FALSE(running);
}

TEST_F(RuntimePump, AReportEndsTheRunAfterSuspendingIt) {
    // reportError suspends first ("stop"), then reports, and the next pump returns false.
    runtime_->reportError("bad");
    EXPECT_FALSE(runtime_->keepRunning());
    EXPECT_THAT(debugger_.events, ElementsAre("stop", "error bad"));
}

TEST_F(RuntimePump, AfterTheEndRequestTheDebuggerIsGoneButTheDebugFlagStays) {
    setDebugFlag(true);
    runtime_->postMessage(endRequest);
    EXPECT_FALSE(runtime_->keepRunning());
    runtime_->reportError("late");
    runtime_->reportInfo("later");
    runtime_->debugLog("log");
    // After the end request, reports, logs and debug statements all reach no debugger.
    runtime_->debugStatement(1, "file");
    EXPECT_THAT(debugger_.events, IsEmpty());
    EXPECT_TRUE(debugFlag());
    setDebugFlag(false);
    // SDL_PEEKEVENT counts the queued private-type events without taking them off the queue.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, EventTranslator::privateEventType(),
                             EventTranslator::privateEventType()),
              0)
        << "no second end request";
}

std::vector<std::string> boxes;

// Answers Ok to every box and records it as "caption|text".
MessageBoxAnswer recordBox(const char* caption, const char* text, MessageBoxStyle) {
    boxes.push_back(std::string(caption) + "|" + text);
    return MessageBoxAnswer::Ok;
}

TEST(RuntimeReports, AfterTheEndRequestNoErrorBoxIsShown) {
    boxes.clear();
    setMessageBoxHook(recordBox);
    // With the built-in debugger, an error is shown in a message box through the hook.
    gxRuntime* runtime = gxRuntime::openRuntime(nullptr, "", builtInDebugger());
    runtime->reportError("first");
    EXPECT_FALSE(runtime->keepRunning());
    runtime->reportError("second");
    gxRuntime::closeRuntime(runtime);
    // The hook is removed before the check, so no later test records into boxes.
    setMessageBoxHook(nullptr);
    EXPECT_THAT(boxes, ElementsAre("Error!|first"));
}

TEST(RuntimeReports, RaisingAnErrorReportsItAndThrows) {
    RecordingDebugger debugger;
    gxRuntime* runtime = gxRuntime::openRuntime(nullptr, "", &debugger);
    EXPECT_THROW(raiseRuntimeError("Oops"), ebEx);
    try {
        // Raising with null still throws, and ex.err stays null. No second error event is
        // recorded, so the debugger holds only "stop" and "error Oops".
        raiseRuntimeError(nullptr);
    } catch (const ebEx& ex) {
        EXPECT_EQ(ex.err, nullptr);
    }
    gxRuntime::closeRuntime(runtime);
    EXPECT_THAT(debugger.events, ElementsAre("stop", "error Oops"));
}

} // namespace
