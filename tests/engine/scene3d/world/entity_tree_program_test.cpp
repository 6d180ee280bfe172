// A program builds, moves and checks an entity tree in a 3D mode on the engine's own 3D
// device, with a debugger and without one.

#include "platform/dialogs/message_box.h"
#include "program_runner.h"
#include "scene3d/world/command_frame.h"
#include "scripted_debugger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

std::vector<std::string> boxes;

TEST(EntityTreeProgram, ChecksItsTreeWithADebugger) {
    ScriptedDebugger debugger;
    bool sceneOpen = false;
    debugger.onLog = [&sceneOpen](const std::string& text) {
        if (text == "3d mode open") sceneOpen = currentScene && currentWorld;
    };
    ASSERT_TRUE(runModuleFile(testProgramModule("entity_tree"), "", &debugger));
    EXPECT_TRUE(sceneOpen);
    EXPECT_THAT(debugger.events, ElementsAre("log 3d mode open", "log entity tree checked", "stop",
                                             "info Program has ended"));
}

TEST(EntityTreeProgram, ChecksItsTreeWithoutADebugger) {
    boxes.clear();
    setMessageBoxHook([](const char* caption, const char* text, MessageBoxStyle) {
        boxes.push_back(std::string(caption) + "|" + text);
        return MessageBoxAnswer::Ok;
    });
    EXPECT_TRUE(runModuleFile(testProgramModule("entity_tree"), "", nullptr));
    setMessageBoxHook(nullptr);
    EXPECT_THAT(boxes, ElementsAre());
}

} // namespace
