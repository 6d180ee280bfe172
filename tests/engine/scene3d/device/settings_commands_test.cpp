// The global 3D settings commands, run as a program calls them.

#include "command_calls.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/scene_device_hooks.h"
#include "recording_device.h"
#include "registered_signatures.h"
#include "scene3d/device/device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

std::vector<std::pair<const char*, const void*>> registered;

void record(const char* signature, const void* address) {
    registered.emplace_back(signature, address);
}

// Calls a settings command through its registered address, as compiled code does.
template <typename R = void, typename... A> R callSetting(const char* name, A... args) {
    registered.clear();
    registerSceneSettingsCommands(record);
    for (const auto& [signature, address] : registered) {
        const char* start = signature + (std::strchr("%#$", signature[0]) ? 1 : 0);
        const size_t length = std::strlen(name);
        if (std::strncmp(start, name, length) == 0 && std::strchr("%#$", start[length])) {
            using Routine = R(__attribute__((stdcall))*)(A...);
            return reinterpret_cast<Routine>(const_cast<void*>(address))(args...);
        }
    }
    ADD_FAILURE() << "no command " << name;
    return R();
}

// Every command once, with arguments that would change something.
const std::vector<std::pair<const char*, std::function<void()>>> everyCommand = {
    {"HWTexUnits", [] { callSetting<int>("HWTexUnits"); }},
    {"GfxDriverCaps3D", [] { callSetting<int>("GfxDriverCaps3D"); }},
    {"HWMultiTex", [] { callSetting("HWMultiTex", 0); }},
    {"WBuffer", [] { callSetting("WBuffer", 1); }},
    {"Dither", [] { callSetting("Dither", 0); }},
    {"AntiAlias", [] { callSetting("AntiAlias", 1); }},
    {"WireFrame", [] { callSetting("WireFrame", 1); }},
    {"AmbientLight", [] { callSetting("AmbientLight", 1.0f, 2.0f, 3.0f); }},
};

TEST(SceneSettingsCommands, AreRegisteredInTheirOrder) {
    EXPECT_THAT(signaturesOf(registerSceneSettingsCommands),
                ElementsAre("%HWTexUnits", "%GfxDriverCaps3D", "HWMultiTex%enable",
                            "WBuffer%enable", "Dither%enable", "AntiAlias%enable",
                            "WireFrame%enable", "AmbientLight#red#green#blue"));
}

TEST(SceneSettingsCommands, WithoutA3DModeADebuggerHearsOfIt) {
    for (const auto& command : everyCommand) {
        const std::vector<std::string> events = runAsProgram(command.second, true);
        EXPECT_THAT(events, Contains("error 3D Graphics mode not set")) << command.first;
    }
}

TEST(SceneSettingsCommands, WithoutA3DModeOrADebuggerTheyDoNothing) {
    int caps = -1, units = -1;
    bool ranThrough = false;
    runAsProgram(
        [&] {
            ASSERT_NE(gx_graphics, nullptr);
            ASSERT_EQ(gx_graphics->getScene(), nullptr);
            for (const auto& command : everyCommand) command.second();
            caps = callSetting<int>("GfxDriverCaps3D");
            units = callSetting<int>("HWTexUnits");
            ranThrough = true;
        },
        false);
    EXPECT_TRUE(ranThrough);
    EXPECT_EQ(caps, 0);
    EXPECT_EQ(units, gxScene::hwTexUnits()) << "the process's value";
}

RecordingDevice* recording = nullptr;

gxScene* recordingScene(gxGraphics* graphics) {
    auto device = std::make_unique<RecordingDevice>();
    recording = device.get();
    return new gxScene(graphics, graphics->getBackCanvas(), std::move(device));
}

TEST(SceneSettingsCommands, TheyReachTheSceneWithColoursHeldTo255) {
    sceneDeviceHooks =
        SceneDeviceHooks{recordingScene, [](gxScene* scene) { delete scene; }, nullptr, nullptr};
    std::vector<std::string> calls;
    int caps = 0, unitsBefore = 0, unitsAfter = 0;
    const std::vector<std::string> events = runAsProgram([&] {
        ASSERT_NE(gx_graphics->createScene(), nullptr);
        recording->take();
        caps = callSetting<int>("GfxDriverCaps3D");
        unitsBefore = callSetting<int>("HWTexUnits");
        callSetting("HWMultiTex", 0);
        unitsAfter = callSetting<int>("HWTexUnits");
        recording->take();
        callSetting("AmbientLight", 300.0f, 127.5f, -20.0f);
        callSetting("Dither", 0);
        callSetting("AntiAlias", 1);
        callSetting("WireFrame", 1);
        callSetting("WBuffer", 1);
        calls = recording->take();
    });
    sceneDeviceHooks = SceneDeviceHooks{};
    EXPECT_THAT(events, ::testing::Not(Contains(::testing::StartsWith("error"))));
    EXPECT_EQ(caps, 110);
    EXPECT_EQ(unitsBefore, 2);
    EXPECT_EQ(unitsAfter, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         rs("Ambient", 0xFF7F00), // 300 is held to 255: nothing reaches alpha
                         rs("DitherEnable", 0), rs("Antialias", antialiasSortIndependent),
                         rs("FillMode", fillWireframe)}))
        << "the recording device has no W-buffer";
}

} // namespace
