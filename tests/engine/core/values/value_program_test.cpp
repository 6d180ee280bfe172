#include "core/strings/runtime_string.h"
#include "program_runner.h"
#include "recording_debugger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::vector<std::string> run(const char* program) {
    RecordingDebugger debugger;
    EXPECT_TRUE(runModuleFile(testProgramModule(program), "", &debugger));
    return debugger.events;
}

// The text of an Item linked to an object that is linked to itself: the walk goes
// round that object until eight levels are open.
std::string itemLinkedToACycle() {
    std::string text = "[4,\"40\",";
    for (int level = 1; level < 8; ++level) text += "[1,\"10\",";
    text += "....";
    for (int level = 0; level < 8; ++level) text += "]";
    return text;
}

TEST(ValueProgram, StringsArraysObjectsAndDataWorkTogether) {
    const std::vector<std::string> events = run("value_program");
    const std::vector<std::string> expected = {
        // strings
        "log Hello, world", "log pi=3.14159", "log -1", "log 84", "log 5.0",
        // Dim grid(3, 2), grid(3, 2) = 32, undimensioned
        "log 4", "log 12", "log 32", "log 1",
        // For Each over four items, deleting the second
        "log [1,\"10\",[ROOT]]", "log [3,\"30\",[NULL]]", "log " + itemLinkedToACycle(),
        // Insert Last Before First
        "log 4", "log 1", "log 3",
        // handles, and the object found by handle 2
        "log 1", "log 2", "log 1", "log 0",
        // Data 7, 3.7, "12abc"; Restore .more: Data 42
        "log 7", "log 3.7", "log 12.0", "log 42", "log Active strings :4", "log Active objects :3",
        "log Unreleased objs:3", "stop", "info Program has ended"};
    EXPECT_THAT(events, ElementsAreArray(expected));
    EXPECT_EQ(activeStringCount(), 0) << "the teardown released the strings the program kept";
}

TEST(ValueProgram, ASecondRunStartsAfresh) {
    const std::vector<std::string> first = run("value_program");
    const std::vector<std::string> second = run("value_program");
    EXPECT_EQ(second, first) << "handles from 1 and counts from 0 again";
}

TEST(ValueProgram, RuntimeErrorsOfTheValueRoutinesEndTheProgram) {
    const struct {
        const char* program;
        const char* message;
    } cases[] = {
        {"array_bounds", "Array index out of bounds"},
        {"vector_bounds", "Ember array index out of bounds"},
        {"null_object", "Object does not exist"},
        {"out_of_data", "Out of data"},
        {"bad_data_type", "Bad data type"},
        {"mod_by_zero", "Integer divide by zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        std::vector<std::string> events = run(c.program);
        if (std::string(c.program) == "out_of_data") {
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.front(), "log 1") << "the one value was read";
            events.erase(events.begin());
        }
        EXPECT_THAT(events, ElementsAre("stop", std::string("error ") + c.message));
    }
}

} // namespace
