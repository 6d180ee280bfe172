// The global 3D settings commands, run as a program calls them.

#include "command_calls.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/scene_device_hooks.h"
#include "recording_device.h"
#include "registered_signatures.h"
#include "scene3d/device/device.h"
#include "scene3d/world/ember3d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Every command once, with arguments that would change something.
const std::vector<std::pair<const char*, std::function<void()>>> everyCommand = {
    {"HWTexUnits", [] { call<int>("HWTexUnits"); }},
    {"GfxDriverCaps3D", [] { call<int>("GfxDriverCaps3D"); }},
    {"HWMultiTex", [] { call("HWMultiTex", 0); }},
    {"WBuffer", [] { call("WBuffer", 1); }},
    {"Dither", [] { call("Dither", 0); }},
    {"AntiAlias", [] { call("AntiAlias", 1); }},
    {"WireFrame", [] { call("WireFrame", 1); }},
    {"AmbientLight", [] { call("AmbientLight", 1.0f, 2.0f, 3.0f); }},
};

// The eight settings must sit side by side in this order among everything ember3d_register
// registers. std::search looks for the whole run as one block, so another command between two of
// them or a swapped pair makes it return end().
TEST(SceneSettingsCommands, AreRegisteredTogetherInTheirOrder) {
    const std::vector<std::string> registered = signaturesOf(ember3d_register);
    const std::vector<std::string> settings = {
        "%HWTexUnits",   "%GfxDriverCaps3D", "HWMultiTex%enable", "WBuffer%enable",
        "Dither%enable", "AntiAlias%enable", "WireFrame%enable",  "AmbientLight#red#green#blue"};
    EXPECT_NE(std::search(registered.begin(), registered.end(), settings.begin(), settings.end()),
              registered.end());
}

// The true argument runs each command with a debugger, on its own and before any 3D mode is
// opened. Streaming command.first names the command whose run lacked the mode error.
TEST(SceneSettingsCommands, WithoutA3DModeADebuggerHearsOfIt) {
    for (const auto& command : everyCommand) {
        const std::vector<std::string> events = runAsProgram(command.second, true);
        EXPECT_THAT(events, Contains("error 3D Graphics mode not set")) << command.first;
    }
}

// With no debugger and no scene, all eight commands run and the body still reaches its end, so
// none of them stops the program. The driver caps read 0, but HWTexUnits still returns the process
// value even after the earlier HWMultiTex call with 0.
TEST(SceneSettingsCommands, WithoutA3DModeOrADebuggerTheyDoNothing) {
    int caps = -1, units = -1;
    bool ranThrough = false;
    runAsProgram(
        [&] {
            // An ASSERT failing inside the lambda only leaves the lambda, so ranThrough stays
            // false and the check after the run fails as well.
            ASSERT_NE(gx_graphics, nullptr);
            ASSERT_EQ(gx_graphics->getScene(), nullptr);
            for (const auto& command : everyCommand) command.second();
            caps = call<int>("GfxDriverCaps3D");
            units = call<int>("HWTexUnits");
            ranThrough = true;
        },
        false);
    EXPECT_TRUE(ranThrough);
    EXPECT_EQ(caps, 0);
    EXPECT_EQ(units, gxScene::hwTexUnits()) << "the process's value";
}

// Set by recordingScene. It points at the device the scene owns, so it is valid only while that
// scene lives.
RecordingDevice* recording = nullptr;

// Scene creation hook: builds a scene on the back canvas over a fresh RecordingDevice and keeps a
// raw pointer to the device before ownership moves into the scene.
gxScene* recordingScene(gxGraphics* graphics) {
    auto device = std::make_unique<RecordingDevice>();
    recording = device.get();
    return new gxScene(graphics, graphics->getBackCanvas(), std::move(device));
}

// Traced colour: (300, 127.5, -20) is held to (255, 127, 0), which packs as 0xFF7F00. The caps
// read 110, and the units read 2 before and 1 after HWMultiTex 0.
TEST(SceneSettingsCommands, TheyReachTheSceneWithColoursHeldTo255) {
    std::vector<std::string> calls;
    int caps = 0, unitsBefore = 0, unitsAfter = 0;
    const std::vector<std::string> events = runAsProgram([&] {
        // The 3D module hands its own device down when it starts.
        sceneDeviceHooks = SceneDeviceHooks{recordingScene, [](gxScene* scene) { delete scene; },
                                            nullptr, nullptr};
        ASSERT_NE(gx_graphics->createScene(), nullptr);
        // Emptying the record here, and again after the queries, leaves only the state calls from
        // the five settings commands in calls.
        recording->take();
        caps = call<int>("GfxDriverCaps3D");
        unitsBefore = call<int>("HWTexUnits");
        call("HWMultiTex", 0);
        unitsAfter = call<int>("HWTexUnits");
        recording->take();
        call("AmbientLight", 300.0f, 127.5f, -20.0f);
        call("Dither", 0);
        call("AntiAlias", 1);
        call("WireFrame", 1);
        call("WBuffer", 1);
        calls = recording->take();
    });
    // Clearing the hooks after the run stops later tests from building scenes over a recording
    // device.
    sceneDeviceHooks = SceneDeviceHooks{};
    EXPECT_THAT(events, ::testing::Not(Contains(::testing::StartsWith("error"))));
    EXPECT_EQ(caps, 110);
    EXPECT_EQ(unitsBefore, 2);
    EXPECT_EQ(unitsAfter, 1);
    // Exactly four state calls are expected, in command order; the WBuffer call adds none.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         rs("Ambient", 0xFF7F00), // 300 is held to 255: nothing reaches alpha
                         rs("DitherEnable", 0), rs("Antialias", antialiasSortIndependent),
                         rs("FillMode", fillWireframe)}))
        << "the recording device has no W-buffer";
}

} // namespace
