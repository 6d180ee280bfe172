#include "command_plans.h"
#include "null_device.h"
#include "sequence_run.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps what a run tells.
class RecordingListener final : public RunListener {
public:
    void runStarts(bool) override {}
    void stepStarts(int, const Step&) override {}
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
    void runEnds(int) override {}

    std::vector<std::string> dead, ended;
    std::vector<std::pair<std::string, bool>> calls;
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

} // namespace
