#include "command_plans.h"
#include "null_device.h"
#include "routine_statements.h"
#include "scratch_folder.h"
#include "sequence_run.h"

#include "core/values/object_lifetime.h"
#include "media/graphics/graphics_module.h"

#include <SDL.h>
#include <command_calls.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps what a run tells.
class RecordingListener final : public RunListener {
public:
    void runStarts(bool) override {}
    void stepStarts(int index, const Step&) override { started.push_back(index); }
    void deadHandleAccepted(const Step& step) override {
        dead.push_back(commandPlans()[static_cast<size_t>(step.command)].name);
    }
    void programEnded(const Step&, const char* message) override { ended.push_back(message); }
    void called(const std::string& name, bool accepted) override {
        calls.emplace_back(name, accepted);
    }
    void slowStep(const Step&, double) override {}
    [[noreturn]] void stepFaulted(const Step&, const char* message) override {
        ADD_FAILURE() << message;
        std::abort();
    }
    void runEnds(int) override { graphicsAtTheEnd.push_back(gx_graphics != nullptr); }

    std::vector<std::string> dead, ended;
    std::vector<bool> graphicsAtTheEnd; // whether the program's graphics were open then
    std::vector<std::pair<std::string, bool>> calls;
    std::vector<int> started; // the steps' indices
};

Argument value(Word word) {
    Argument a;
    a.value = word;
    return a;
}

Argument result(int step, bool dead = false) {
    Argument a;
    a.source = Argument::Source::Result;
    a.step = step;
    a.dead = dead;
    return a;
}

Step step(const char* command, std::vector<Argument> arguments) {
    Step s;
    s.command = planIndex(command);
    EXPECT_GE(s.command, 0) << command;
    s.arguments = std::move(arguments);
    return s;
}

struct DeadHandleCase {
    const char* what;
    std::vector<Step> steps;
};

// A dead handle that the engine accepts is a finding, unless the engine is right to
// accept it: none of these is one.
TEST(SequenceRun, ReportsOnlyDeadHandlesThatTheEngineShouldRefuse) {
    chooseDevice(RunDevice::Null);
    const Step mode = step("Graphics3D", {value(160), value(120), value(0), value(2)});
    const std::vector<DeadHandleCase> cases = {
        {"an image freed twice: FreeImage ignores an image it does not know",
         {mode, step("CreateImage", {value(8), value(8), value(1)}), step("FreeImage", {result(1)}),
          step("FreeImage", {result(1, true)})}},
        {"a dead handle whose memory a live entity holds, as when a newer object took it",
         {mode, step("CreatePivot", {value(0)}), step("EntityX", {result(1, true), value(0)})}},
        {"a freed entity",
         {mode, step("CreatePivot", {value(0)}), step("FreeEntity", {result(1)}),
          step("EntityX", {result(1, true), value(0)})}},
        {"a texture passed as an image",
         {mode, step("CreateTexture", {value(8), value(8), value(0), value(1)}),
          step("ImageWidth", {result(1, true)})}},
    };
    for (const DeadHandleCase& c : cases) {
        RecordingListener listener;
        runSteps(c.steps, true, listener);
        EXPECT_TRUE(listener.dead.empty()) << c.what;
        EXPECT_TRUE(listener.ended.empty()) << c.what;
    }
}

// The steps that a pass with a debugger attached keeps for the pass without one.
std::vector<Step> keptForThePassWithoutDebugger(const std::vector<Step>& steps,
                                                RecordingListener& listener) {
    PassWork work;
    work.steps = steps;
    return runGivenPass(true, [&] { return GivenPass{&work, &listener}; });
}

Argument text(const char* value) {
    Argument a;
    a.source = Argument::Source::Text;
    a.text = value;
    return a;
}

struct FreedTwiceCase {
    const char* free; // the command that frees, given the handle a second time
    Step make;
    bool checkedByTheDebugger; // the second free ends in the debugger's error
};

// Commands that ignore a handle that is not live when no debugger is attached, whether or
// not the debugger checks it, are given freed handles in the pass without one: a second
// free that deleted the object again would go unseen otherwise.
TEST(SequenceRun, FreesThatIgnoreUnknownHandlesGetFreedHandlesWithoutADebugger) {
    chooseDevice(RunDevice::Null);
    char name[] = "/tmp/ember-fuzz-frees-XXXXXX";
    const std::string folder = mkdtemp(name);
    writeScratchFiles(folder);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const Step mode = step("Graphics3D", {value(160), value(120), value(0), value(2)});
    const std::vector<FreedTwiceCase> cases = {
        {"FreeSound", step("LoadSound", {text("sound.wav")}), true},
        {"FreeFont",
         step("LoadFont", {text("DejaVu Sans"), value(12), value(0), value(0), value(0)}), true},
        {"FreeTexture", step("CreateTexture", {value(8), value(8), value(0), value(1)}), true},
        {"FreeBrush", step("CreateBrush", {value(0), value(0), value(0)}), true},
        {"FreeImage", step("CreateImage", {value(8), value(8), value(1)}), false},
        {"CloseMovie", step("OpenMovie", {text("clip.avi")}), false},
        {"FreeBank", step("CreateBank", {value(16)}), false},
        {"CloseDir", step("ReadDir", {text(".")}), false},
        {"FreeTimer", step("CreateTimer", {value(10)}), false},
    };
    for (const FreedTwiceCase& c : cases) {
        const Step again = step(c.free, {result(1, true)});
        RecordingListener withDebugger;
        const std::vector<Step> kept = keptForThePassWithoutDebugger(
            {mode, c.make, step(c.free, {result(1)}), again}, withDebugger);
        ASSERT_EQ(withDebugger.calls.size(), 4u) << c.free;
        EXPECT_TRUE(withDebugger.calls[1].second) << c.free << ": made";
        EXPECT_EQ(withDebugger.calls[3].second, !c.checkedByTheDebugger) << c.free;
        ASSERT_EQ(kept.size(), 4u) << c.free << ": the second free is kept";
        EXPECT_EQ(encodeStep(kept[3]), encodeStep(again)) << c.free;
        RecordingListener withoutDebugger;
        runSteps(kept, false, withoutDebugger);
        EXPECT_EQ(withoutDebugger.started, (std::vector<int>{0, 1, 2, 3})) << c.free;
        EXPECT_TRUE(withDebugger.ended.empty() && withoutDebugger.ended.empty()) << c.free;
    }
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
}

// Coverage: every step of a run with a debugger is a call, accepted when no error of the
// debugger's left it; a run without a debugger counts nothing.
TEST(SequenceRun, CountsCallsAndTheOnesTheDebuggerLetThrough) {
    chooseDevice(RunDevice::Null);
    const std::vector<Step> steps = {
        step("Graphics3D", {value(160), value(120), value(0), value(2)}),
        step("CreateBank", {value(16)}), step("PeekByte", {result(1), value(3)}),
        step("PeekByte", {result(1), value(16)})};
    RecordingListener withDebugger;
    runSteps(steps, true, withDebugger);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Graphics3D", true}, {"CreateBank", true}, {"PeekByte", true}, {"PeekByte", false}};
    EXPECT_EQ(withDebugger.calls, expected);

    RecordingListener withoutDebugger;
    runSteps({steps[0], steps[1], steps[2]}, false, withoutDebugger);
    EXPECT_TRUE(withoutDebugger.calls.empty());
}

// A run tells that its steps are done before its program ends and frees what they left:
// a fault in that end is told as one after the last step.
TEST(SequenceRun, ARunEndsBeforeItsProgramFreesWhatItsStepsLeft) {
    chooseDevice(RunDevice::Null);
    RecordingListener listener;
    runSteps({step("Graphics3D", {value(160), value(120), value(0), value(2)}),
              step("CreateImage", {value(8), value(8), value(1)})},
             false, listener);
    EXPECT_EQ(listener.graphicsAtTheEnd, std::vector<bool>{true});
    EXPECT_EQ(gx_graphics, nullptr) << "the program has ended";
}

// A statement of the objects family: variant, variable k, variable j, string variable,
// field, index, number, handle, loop body, text (routine_statements.cpp).
Step objects(int variant, int k, int j = 0, int field = 0, int index = 0) {
    std::vector<Argument> arguments = {value(variant), value(k), value(j), value(0), value(field),
                                       value(index),   value(5), value(1), value(1)};
    Argument text;
    text.source = Argument::Source::Text;
    text.text = "a field";
    arguments.push_back(text);
    return step("(objects)", arguments);
}

// Coverage of routines: each routine a statement calls counts, and the one that left with
// a runtime error counts as refused.
TEST(SequenceRun, CountsTheRoutinesThatStatementsCall) {
    chooseDevice(RunDevice::Null);
    RecordingListener listener;
    runSteps({objects(0, 0), objects(7, 1, 1)}, true, listener);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"__ebObjNew", true}, {"__ebObjStore", true}, {"__ebNullObjEx", false}};
    EXPECT_EQ(listener.calls, expected);
}

// The program's records outlive its runs: whatever a run's objects hold goes back when
// the run ends, or every run of a campaign would keep its cells.
TEST(SequenceRun, ARunLetsGoOfEveryObjectItMade) {
    chooseDevice(RunDevice::Null);
    const std::vector<Step> steps = {objects(0, 0),           // o0 = New Item
                                     objects(0, 2),           // o2 = New Pair
                                     objects(16, 0, 0, 1),    // o0\name = "a field"
                                     objects(16, 2, 0, 1),    // o2\item = o0
                                     objects(16, 2, 0, 3, 1), // o2\names[1] = "a field"
                                     objects(16, 0, 0, 2),    // o0\link = o0
                                     objects(3, 1),           // o1 = First Item
                                     objects(1, 0),           // Delete o0
                                     objects(9, 2),           // For Each o2: Delete o2
                                     objects(0, 3)};          // o3 = New Pair
    for (bool withDebugger : {true, false}) {
        RecordingListener listener;
        runSteps(steps, withDebugger, listener);
        EXPECT_TRUE(listener.ended.empty());
        EXPECT_EQ(liveObjectCount(), 0);
        EXPECT_EQ(unreleasedObjectCount(), 0);
    }
}

struct InputCase {
    const char* what;
    Step event;
    const char* command; // an input command of one int argument that sees the event
    int argument;
    int expected;
};

Step input(int variant, int a, int b) {
    return step("(input)", {value(variant), value(a), value(b)});
}

// Input events pushed between steps reach the program's input commands.
TEST(SequenceRun, InputEventsReachTheInputCommands) {
    chooseDevice(RunDevice::Null);
    const std::vector<InputCase> cases = {
        {"a key goes down", input(0, SDL_SCANCODE_A, 1), "KeyDown", 30, 1},
        {"a key is hit", input(0, SDL_SCANCODE_SPACE, 1), "KeyHit", 57, 1},
        {"the right button goes down", input(2, 3, 1), "MouseDown", 2, 1},
        {"the left button is hit", input(2, 1, 1), "MouseHit", 1, 1}};
    for (const InputCase& c : cases) {
        int seen = -1;
        runAsProgram([&] {
            useChosenDevice();
            call("Graphics3D", 160, 120, 0, 2);
            runStatement(c.event);
            seen = call<int>(c.command, c.argument);
        });
        EXPECT_EQ(seen, c.expected) << c.what;
    }
    int wheel = -1, x = -1;
    runAsProgram([&] {
        useChosenDevice();
        call("Graphics3D", 160, 120, 0, 2);
        runStatement(input(3, 2, 0));
        runStatement(input(1, 50, 40));
        wheel = call<int>("MouseZ");
        x = call<int>("MouseX");
    });
    EXPECT_EQ(wheel, 2);
    EXPECT_EQ(x, 50);
}

} // namespace
