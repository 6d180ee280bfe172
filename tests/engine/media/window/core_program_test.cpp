/*
 * Runs small test programs through runModuleFile under a ScriptedDebugger and checks the event
 * strings the debugger records. run is the shared entry: it loads the named program module,
 * expects the run to succeed and returns the recorded events in order. The Stop tests use
 * requestLater to send runtime requests from a second thread once the debugger reports a stop. The
 * window tests push SDL close events from the debugger's log callback. One of them also replaces
 * the message box with cancelOnce, which records into the file-level prompts vector, and resets
 * the hook to nullptr after its run.
 */
#include "media/window/gx_runtime.h"
#include "platform/dialogs/message_box.h"
#include "program/runtime.h"
#include "program_runner.h"
#include "scripted_debugger.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

std::vector<std::string> run(const char* program, ScriptedDebugger& debugger,
                             const char* arguments = "") {
    // The arguments string becomes the program's argument text; app_title passes it to AppTitle as
    // its close prompt.
    EXPECT_TRUE(runModuleFile(testProgramModule(program), arguments, &debugger));
    return debugger.events;
}

TEST(Timers, WaitTimerCountsTicksAndAFreedTimerHasNone) {
    ScriptedDebugger debugger;
    const std::vector<std::string> events = run("timers", debugger);
    // Each event is a string such as "log 3", so substr(4) drops the "log " prefix before the
    // number is parsed.
    ASSERT_EQ(events.size(), 6u) << ::testing::PrintToString(events);
    // A loaded machine may let several periods pass before the first wait begins.
    EXPECT_GE(std::stoi(events[0].substr(4)), 1) << "the first wait at 60 Hz";
    // A 100 ms pause at 60 Hz, with a 16 ms period, spans about six periods, so two ticks is a
    // conservative lower bound.
    EXPECT_GE(std::stoi(events[1].substr(4)), 2) << "the wait after a pause of six periods";
    EXPECT_EQ(events[2], "log 0") << "a freed timer";
    EXPECT_EQ(events[3], "log 1") << "a timer of 5000 Hz ticks";
    EXPECT_EQ(events[4], "stop");
    // CreateTimer(0) ends the program with this runtime error, so its later "not reached" log
    // never appears.
    EXPECT_EQ(events[5], "error Integer divide by zero") << "CreateTimer 0";
}

TEST(Delay, WaitsAtLeastItsTimeAndReturnsAtOnceForNothing) {
    ScriptedDebugger debugger;
    // "log 1" is the true result of the 50 ms check; Delay(0) and Delay(-5) return at once, so
    // "done" follows.
    EXPECT_THAT(run("delays", debugger),
                ElementsAre("log 1", "log done", "stop", "info Program has ended"));
}

// The embedding tool's requests, posted from a thread of its own once the program is
// suspended and waiting.
void requestLater(ScriptedDebugger& debugger, std::thread& requester,
                  std::vector<void (Runtime::*)()> requests) {
    // onStop fires on every stop, including the one at program end; the joinable check lets only
    // the first stop start the thread. The 50 ms sleep gives the program time to be suspended and
    // waiting before the requests arrive.
    debugger.onStop = [&requester, requests] {
        if (requester.joinable()) return;
        requester = std::thread([requests] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (auto request : requests) (runtimeGetRuntime()->*request)();
        });
    };
}

TEST(Stop, WaitsForTheResumeRequestAndIgnoresAnotherSuspend) {
    ScriptedDebugger debugger;
    std::thread requester;
    requestLater(debugger, requester, {&Runtime::requestStop, &Runtime::requestRun});
    const std::vector<std::string> events = run("stop_and_go_on", debugger);
    // The thread is joined before checking, so every request has been made; requester must outlive
    // the callback that captures it by reference.
    requester.join();
    // The requestStop sent while already stopped adds no event; only requestRun resumes, producing
    // "run" and then the program's own log.
    EXPECT_THAT(events,
                ElementsAre("stop", "run", "log went on", "stop", "info Program has ended"));
}

TEST(Stop, EndsSilentlyAtTheEndRequest) {
    ScriptedDebugger debugger;
    std::thread requester;
    requestLater(debugger, requester, {&Runtime::requestEnd});
    const std::vector<std::string> events = run("stop_and_go_on", debugger);
    requester.join();
    // After requestEnd the program neither logs "went on" nor reports an ordinary end.
    EXPECT_THAT(events, ElementsAre("stop"));
}

// Posts a window-close event on SDL's queue, as if the user had closed the window.
void pushWindowClose() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

std::vector<std::string> prompts;

// Cancels the first close prompt and closes again; the second is answered OK.
MessageBoxAnswer cancelOnce(const char* caption, const char* text, MessageBoxStyle) {
    prompts.push_back(std::string(caption) + "|" + text);
    // The first call pushes another close before answering Cancel, so the program gets a second
    // prompt, which is answered Ok.
    if (prompts.size() > 1) return MessageBoxAnswer::Ok;
    pushWindowClose();
    return MessageBoxAnswer::Cancel;
}

TEST(AppTitle, CaptionsTheWindowAndEndsTheProgramWhenItIsClosed) {
    ScriptedDebugger debugger;
    std::string caption;
    // The program logs "titled" just before its long Delay; reading the title and closing here
    // ends that Delay, so "not reached" is never logged.
    debugger.onLog = [&caption](const std::string&) {
        caption = gxRuntime::current()->window().title();
        pushWindowClose();
    };
    EXPECT_THAT(run("app_title", debugger), ElementsAre("log titled"));
    EXPECT_EQ(caption, "Ember Caption Test");
}

TEST(AppTitle, ACancelledClosePromptKeepsTheProgramRunning) {
    prompts.clear();
    setMessageBoxHook(cancelOnce);
    ScriptedDebugger debugger;
    debugger.onLog = [](const std::string&) { pushWindowClose(); };
    const std::vector<std::string> events = run("app_title", debugger, "Leave the game?");
    setMessageBoxHook(nullptr);
    EXPECT_THAT(events, ElementsAre("log titled"));
    EXPECT_THAT(prompts, ElementsAre("Ember Caption Test|Leave the game?",
                                     "Ember Caption Test|Leave the game?"));
}

} // namespace
