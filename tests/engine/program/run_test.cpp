/*
 * Runs compiled test programs through the engine's chain of runtime modules and checks what each
 * run reports. ModuleChain swaps each module's create and destroy step for one that appends to the
 * shared events list, so that start-up and teardown order can be compared, and it restores the
 * saved table after each test. ProgramRun checks each program's outcome as a RecordingDebugger
 * records it, a clean later run, and the message boxes that the built-in debugger shows when no
 * debugger is passed.
 */
#include "core/boundary/debug_flag.h"
#include "media/window/gx_runtime.h"
#include "platform/dialogs/message_box.h"
#include "program/fpu_mode.h"
#include "program/runtime_modules.h"
#include "program_runner.h"
#include "recording_debugger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// SetUp clears this, so each ModuleChain test sees only the steps of its own run.
std::vector<std::string> events;

// Module steps that record themselves (in the same list as the debugger's calls when
// a test routes them together).
template <int N> bool recordCreate() {
    // Each index N gets its own captureless function, which fits a step slot and records the name
    // of module N.
    events.push_back(std::string("create ") + runtimeModules()[N].name);
    return true;
}
template <int N> bool recordDestroy() {
    events.push_back(std::string("destroy ") + runtimeModules()[N].name);
    return true;
}

class ModuleChain : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // The table is saved before install overwrites it, and TearDown copies it back so later
        // tests run the real steps.
        std::copy(runtimeModules(), runtimeModules() + runtimeModuleCount, saved_);
        install<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>();
    }
    void TearDown() override { std::copy(saved_, saved_ + runtimeModuleCount, runtimeModules()); }

    // The fold over the comma operator sets both steps for every listed index.
    template <int... N> void install() {
        ((runtimeModules()[N].create = recordCreate<N>,
          runtimeModules()[N].destroy = recordDestroy<N>),
         ...);
    }

    std::vector<std::string> run(const char* program, const char* arguments = "") {
        RecordingDebugger debugger;
        // Module steps land in the global events list, while the debugger's calls come back from
        // here.
        EXPECT_TRUE(runModuleFile(testProgramModule(program), arguments, &debugger));
        return debugger.events;
    }

    RuntimeModule saved_[runtimeModuleCount];
};

std::vector<std::string> creationOrder() {
    std::vector<std::string> names;
    for (int i = 0; i < runtimeModuleCount; ++i)
        names.push_back(std::string("create ") + runtimeModules()[i].name);
    return names;
}

// Lists modules from last down to 0, the order a teardown is expected to take.
std::vector<std::string> teardownOrder(int last) {
    std::vector<std::string> names;
    for (int i = last; i >= 0; --i)
        names.push_back(std::string("destroy ") + runtimeModules()[i].name);
    return names;
}

TEST_F(ModuleChain, CreatesInOrderAndTearsDownInReverse) {
    run("returns");
    std::vector<std::string> expected = creationOrder();
    const std::vector<std::string> teardown = teardownOrder(runtimeModuleCount - 1);
    expected.insert(expected.end(), teardown.begin(), teardown.end());
    EXPECT_EQ(events, expected);
    EXPECT_EQ(expected.front(), "create basic");
    // Index runtimeModuleCount is the first destroy, so the last module in the table is userlibs.
    EXPECT_EQ(expected[runtimeModuleCount], "destroy userlibs");
}

TEST_F(ModuleChain, FailingCreationReportsTearsDownEarlierModulesAndSkipsTheProgram) {
    const int graphics = 7;
    ASSERT_STREQ(runtimeModules()[graphics].name, "graphics");
    runtimeModules()[graphics].create = [] { return false; };
    const std::vector<std::string> debugger = run("debug_hooks");

    const std::vector<std::string> creation = creationOrder();
    // Modules 0 to 6 are created and destroyed in reverse, and the failing module's destroy never
    // runs; events[7] being "destroy bank" shows that module 6 is bank.
    std::vector<std::string> expected(creation.begin(), creation.begin() + graphics);
    const std::vector<std::string> teardown = teardownOrder(graphics - 1);
    expected.insert(expected.end(), teardown.begin(), teardown.end());
    EXPECT_EQ(events, expected);
    EXPECT_EQ(events[graphics], "destroy bank");
    // No enter or log events from debug_hooks appear: the program never ran.
    EXPECT_THAT(debugger, ElementsAre("stop", "info Startup Error: graphics_create failed"));
}

TEST_F(ModuleChain, PendingEndRequestEndsTheRunAtTheFirstPump) {
    runtimeModules()[12].create = [] {
        // The last module's create queues an end request, so it is already pending when the run
        // first pumps messages.
        gxRuntime::current()->postMessage(endRequest);
        return true;
    };
    const std::vector<std::string> debugger = run("debug_hooks");
    EXPECT_THAT(debugger, IsEmpty()) << "the program never started and nothing was reported";
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("destroy", 0) == 0; }),
              runtimeModuleCount);
}

TEST_F(ModuleChain, RunSeesTrimmedArgumentsDebugFlagAndSinglePrecision) {
    // These are statics because a lambda that converts to a function pointer cannot capture
    // locals.
    static std::string commandLine;
    static bool debug;
    static uint16_t controlWord;
    runtimeModules()[0].create = [] {
        commandLine = gxRuntime::current()->commandLine();
        debug = debugFlag();
        controlWord = fpuControlWord();
        return true;
    };
    run("returns", "  one two ");
    EXPECT_EQ(commandLine, "one two");
    EXPECT_TRUE(debug);
    // Bits 8 and 9 of the x87 control word select precision, and bits 0 to 5 mask the six
    // exceptions, so 0x3F masks them all.
    EXPECT_EQ((controlWord >> 8) & 3, 0) << "24-bit mantissa";
    EXPECT_EQ(controlWord & 0x3F, 0x3F) << "all exceptions masked";
    EXPECT_EQ((fpuControlWord() >> 8) & 3, 2) << "53-bit mantissa after the run";
}

struct OutcomeCase {
    const char* program;
    std::vector<std::string> debuggerEvents;
};

TEST(ProgramRun, OutcomesReachTheDebugger) {
    // The program raises 300 letters, but this case expects only the first 255.
    const std::string longMessage = [] {
        std::string text;
        for (int i = 0; i < 255; ++i) text += char('a' + i % 26);
        return text;
    }();
    // For debug_hooks, 196613 is (3 << 16) | 5 and 262145 is (4 << 16) | 1, as the program packed
    // them; "ends" expects no reports at all.
    const OutcomeCase cases[] = {
        {"returns", {"stop", "info Program has ended"}},
        {"ends", {}},
        {"runtime_error", {"stop", "error Something went wrong"}},
        {"long_runtime_error", {"stop", "error " + longMessage}},
        {"null_access", {"stop", "error Memory access violation"}},
        {"illegal_instruction", {"stop", "error Illegal instruction"}},
        {"divide_by_zero", {"stop", "error Integer divide by zero"}},
        {"stack_overflow", {"stop", "error Stack overflow!"}},
        // Refused at the entry of the command or routine, before it runs out of stack
        // where a lock may be held.
        {"recursion_through_commands", {"stop", "error Stack overflow!"}},
        {"recursion_through_routines", {"stop", "error Stack overflow!"}},
        {"debug_hooks",
         {"enter Main", "statement 196613 hooks.bb", "log first", "statement 262145 hooks.bb",
          "leave", "stop", "info Program has ended"}},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.program);
        RecordingDebugger debugger;
        ASSERT_TRUE(runModuleFile(testProgramModule(c.program), "", &debugger));
        EXPECT_THAT(debugger.events, ElementsAreArray(c.debuggerEvents));
        EXPECT_EQ(gxRuntime::current(), nullptr)
            << "the runtime window object is closed after each run";
    }
}

TEST(ProgramRun, AStateIsCleanForASecondRunInTheSameProcess) {
    // Faulting and erroring runs come first, so any state they leave behind would show in the last
    // run's events.
    for (const char* program : {"null_access", "runtime_error", "returns"}) {
        RecordingDebugger debugger;
        ASSERT_TRUE(runModuleFile(testProgramModule(program), "", &debugger));
        ASSERT_FALSE(debugger.events.empty());
    }
    RecordingDebugger again;
    ASSERT_TRUE(runModuleFile(testProgramModule("returns"), "", &again));
    EXPECT_THAT(again.events, ElementsAre("stop", "info Program has ended"));
}

std::vector<std::string> boxes;

MessageBoxAnswer recordBox(const char* caption, const char* text, MessageBoxStyle) {
    boxes.push_back(std::string(caption) + "|" + text);
    return MessageBoxAnswer::Ok;
}

TEST(ProgramRun, BuiltInDebuggerShowsOnlyErrorsInAnErrorBox) {
    setMessageBoxHook(recordBox);
    boxes.clear();
    for (const char* program : {"returns", "ends", "debug_hooks", "divide_by_zero"})
        ASSERT_TRUE(runModuleFile(testProgramModule(program), "", nullptr));
    setMessageBoxHook(nullptr);
    EXPECT_THAT(boxes, ElementsAre("Error!|Integer divide by zero"));
}

TEST(ProgramRun, DebugFlagIsOffWithTheBuiltInDebugger) {
    setMessageBoxHook(recordBox);
    RuntimeModule saved = runtimeModules()[0];
    // This starts true, so a create step that never ran would fail the check as well.
    static bool debug = true;
    runtimeModules()[0].create = [] {
        debug = debugFlag();
        return true;
    };
    runModuleFile(testProgramModule("returns"), "", nullptr);
    runtimeModules()[0] = saved;
    setMessageBoxHook(nullptr);
    EXPECT_FALSE(debug);
}

} // namespace
