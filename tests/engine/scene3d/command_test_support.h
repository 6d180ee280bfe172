#pragma once

// Running 3D commands as a program calls them, by their link names, on a 3D mode whose
// device draws nothing.

#include "command_calls.h"
#include "media/canvas/texture_caps.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/scene_device_hooks.h"
#include "recording_device.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/device/gx_scene.h"
#include "scene3d/entities/entity.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Opens a small windowed 3D mode. The 3D module hands its own device down as it starts;
// this replaces it for the rest of the run with one that records instead of drawing.
inline void open3DMode() {
    sceneDeviceHooks = SceneDeviceHooks{[](gxGraphics* graphics) {
                                            return new gxScene(graphics, graphics->getBackCanvas(),
                                                               std::make_unique<RecordingDevice>());
                                        },
                                        [](gxScene* scene) { delete scene; }, nullptr, nullptr};
    call("Graphics3D", 160, 120, 0, 2);
}

// Meshes of the recording device kept in memory, so that what is uploaded can be read
// back.
inline gxMesh* memoryMesh(gxScene* scene, int maxVerts, int maxTris) {
    return new gxMesh(scene->getDevice(), maxVerts, maxTris);
}
inline void deleteMesh(gxMesh* mesh) { delete mesh; }

// The recording 3D mode with its meshes kept in memory, as sprites, planes and models need.
inline void open3DModeWithMeshes() {
    open3DMode();
    sceneDeviceHooks.createMesh = memoryMesh;
    sceneDeviceHooks.destroyMesh = deleteMesh;
}

// The recording 3D mode with meshes in memory, whose graphics object offers 32-bit texture
// formats as a device would, so that textures and light maps can be made.
inline void open3DModeWithTextures() {
    sceneDeviceHooks = SceneDeviceHooks{
        [](gxGraphics* graphics) {
            graphics->useDeviceFormats({surface_formats::x8r8g8b8, surface_formats::a8r8g8b8}, 24,
                                       TextureCaps{});
            return new gxScene(graphics, graphics->getBackCanvas(),
                               std::make_unique<RecordingDevice>());
        },
        [](gxScene* scene) { delete scene; }, memoryMesh, deleteMesh};
    call("Graphics3D", 160, 120, 0, 2);
}

// The entity behind a handle.
inline Entity* entityAt(int handle) { return reinterpret_cast<Entity*>(handle); }

inline float callFloat(const std::string& name, int entity, int global = 0) {
    return call<float>(name, entity, global);
}

// The errors among a run's debugger events.
inline std::vector<std::string> errorsOf(const std::vector<std::string>& events) {
    std::vector<std::string> errors;
    for (const std::string& event : events)
        if (event.rfind("error ", 0) == 0) errors.push_back(event);
    return errors;
}

// A run of a program body: the errors its debugger heard, and whether the body ran to its
// end. A runtime error ends it where it is raised, with or without a debugger to hear of
// it, so a run without one proves itself by ending.
struct BodyRun {
    std::vector<std::string> errors;
    bool ended = false;
};

inline BodyRun runBody(const std::function<void()>& body, bool withDebugger) {
    BodyRun run;
    run.errors = errorsOf(runAsProgram(
        [&] {
            body();
            run.ended = true;
        },
        withDebugger));
    return run;
}

// With a debugger the body ends with the message; without one it runs to its end.
inline void expectCheckedOnlyWithADebugger(const std::function<void()>& body,
                                           const std::string& message) {
    const BodyRun checked = runBody(body, true);
    EXPECT_EQ(checked.errors, std::vector<std::string>{"error " + message});
    EXPECT_FALSE(checked.ended);
    const BodyRun unchecked = runBody(body, false);
    EXPECT_TRUE(unchecked.ended) << "no check without a debugger";
}

// Runs body twice, with a debugger attached and without; it gets which. Both runs end
// without an error.
template <typename Body> void withAndWithoutDebugger(Body body) {
    for (bool debugger : {true, false}) {
        SCOPED_TRACE(debugger ? "with a debugger" : "without a debugger");
        const BodyRun run = runBody([&] { body(debugger); }, debugger);
        EXPECT_EQ(run.errors, std::vector<std::string>());
        EXPECT_TRUE(run.ended);
    }
}
