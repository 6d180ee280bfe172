// Cameras, lights, mirrors and RenderWorld, run as a program calls them, on a 160 by 120
// mode whose device records its calls.

#include "command_test_support.h"
#include "scene3d/device/gx_light.h"
#include "scene3d/render/camera.h"
#include "scene3d/render/light.h"
#include "scene3d/world/command_frame.h"
#include "scene_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// This cast holds only while the current scene's device is a RecordingDevice, as it is in the mode
// these tests open.
RecordingDevice* recorder() { return static_cast<RecordingDevice*>(currentScene->getDevice()); }

Camera* cameraAt(int handle) { return entityAt(handle)->getCamera(); }

// This returns a reference into the light's device record, so each read shows the state left by
// the latest command.
const DeviceLight& lightRecord(int handle) {
    return entityAt(handle)->getLight()->getGxLight()->record();
}

// These read back the result of the latest CameraProject.
Vector projected() {
    return {call<float>("ProjectedX"), call<float>("ProjectedY"), call<float>("ProjectedZ")};
}

// The calls of one RenderWorld that start with one of the prefixes.
std::vector<std::string> renderCalls(const std::vector<std::string>& prefixes) {
    // Taking the recorded calls first discards everything before this frame, so only the calls
    // made by this RenderWorld remain. A line that starts with two of the prefixes would be kept
    // twice.
    recorder()->take();
    call("RenderWorld", 1.0f);
    std::vector<std::string> kept;
    for (const std::string& line : recorder()->take())
        for (const std::string& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) kept.push_back(line);
    return kept;
}

TEST(CameraCommands, ANewCameraTakesTheDrawingBufferAndItsVolumeFollowsZoomRangeAndViewport) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int camera = call<int>("CreateCamera", 0);
        int x, y, width, height;
        // A new camera covers the whole 160 by 120 buffer. Its volume is 2 wide at near distance
        // 1, and its height follows the viewport's shape: 2 × 120 / 160 = 1.5.
        cameraAt(camera)->getViewport(&x, &y, &width, &height);
        EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({0, 0, 160, 120}));
        EXPECT_FLOAT_EQ(cameraAt(camera)->getFrustumWidth(), 2);
        EXPECT_FLOAT_EQ(cameraAt(camera)->getFrustumHeight(), 1.5f);

        // The width is 2 × near / zoom: zoom 2 gives 1, then a near distance of 2 gives 2 again. A
        // 100 by 100 viewport then makes the height equal the width.
        call("CameraZoom", camera, 2.0f);
        EXPECT_FLOAT_EQ(cameraAt(camera)->getFrustumWidth(), 1);
        call("CameraRange", camera, 2.0f, 50.0f);
        EXPECT_FLOAT_EQ(cameraAt(camera)->getFrustumWidth(), 2);
        EXPECT_FLOAT_EQ(cameraAt(camera)->getFrustum().planes[Frustum::farPlane].d, 50);
        call("CameraViewport", camera, 10, 20, 100, 100);
        EXPECT_FLOAT_EQ(cameraAt(camera)->getFrustumHeight(), 2);
    });
}

TEST(RenderWorld, ACameraSetsItsProjectionAndFog) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int camera = call<int>("CreateCamera", 0);
        call("CameraZoom", camera, 2.0f);
        call("CameraFogMode", camera, 1);
        call("CameraFogRange", camera, 5.0f, 50.0f);
        call("CameraFogColor", camera, 255.0f, 0.0f, 255.0f);
        call("RenderWorld", 1.0f);
        // This is a reference, so after the second RenderWorld it shows the orthographic matrix.
        // m[1][1] is the zoom times the aspect ratio, 2 × 160 / 120.
        const DeviceMatrix& projection = recorder()->transforms[transformProjection];
        EXPECT_FLOAT_EQ(projection.m[0][0], 2) << "the zoom";
        EXPECT_FLOAT_EQ(projection.m[1][1], 2 * 160.0f / 120.0f);
        // The fog colour 255, 0, 255 is packed as 0xRRGGBB.
        EXPECT_EQ(recorder()->renderStates[stateFogColor], 0xff00ffu);
        EXPECT_EQ(recorder()->renderStates[stateFogEnable], 1u);
        EXPECT_FLOAT_EQ(projection.m[2][3], 1) << "perspective";

        call("CameraProjMode", camera, 2);
        call("RenderWorld", 1.0f);
        EXPECT_FLOAT_EQ(projection.m[0][0], 2) << "1 unit across: 2 x near / zoom";
        EXPECT_FLOAT_EQ(projection.m[2][3], 0) << "orthographic";
        EXPECT_FLOAT_EQ(projection.m[3][3], 1);
    });
}

TEST(CameraCommands, CameraProjectGivesViewportPixelsAndNearAsZ) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int camera = call<int>("CreateCamera", 0);
        EXPECT_TRUE(near(projected(), {0, 0, 0})) << "nothing projected yet";
        struct Case {
            const char* what;
            Vector point;
            Vector expected;
        };
        const Case cases[] = {
            {"straight ahead", {0, 0, 10}, {80, 60, 1}},
            {"at the right edge, up", {10, 3.75f, 10}, {160, 30, 1}},
            {"behind the camera", {0, 0, -10}, {0, 0, 0}},
            {"in the eye's plane", {1, 0, 0}, {0, 0, 0}},
            {"beyond far", {0, 0, 1001}, {0, 0, 0}},
            {"at far", {0, 0, 1000}, {80, 60, 1}},
        };
        for (const Case& c : cases) {
            call("CameraProject", camera, c.point.x, c.point.y, c.point.z);
            EXPECT_TRUE(near(projected(), c.expected, 1e-3f)) << c.what;
        }
        // The camera's own place and turn count; its viewport's corner does not.
        call("CameraViewport", camera, 40, 30, 160, 120);
        // At x = 5, turned 90 degrees, the camera looks along -x, so the point at -5 lies 10 ahead
        // and lands in the centre, with no offset from the viewport's corner at 40, 30.
        call("PositionEntity", camera, 5.0f, 0.0f, 0.0f, 0);
        call("TurnEntity", camera, 0.0f, 90.0f, 0.0f, 0);
        call("CameraProject", camera, -5.0f, 0.0f, 0.0f);
        EXPECT_TRUE(near(projected(), {80, 60, 1}, 1e-3f)) << "turned to look along -x";

        call("PositionEntity", camera, 0.0f, 0.0f, 0.0f, 0);
        call("RotateEntity", camera, 0.0f, 0.0f, 0.0f, 0);
        call("CameraProjMode", camera, 2);
        // In orthographic mode the volume is 2 × near / zoom = 2 units across, so x = 0.5 gives 80
        // + 40 = 120 and y = 0.375 gives 30. The point is projected even at z = -3, behind the
        // camera.
        call("CameraProject", camera, 0.5f, 0.375f, -3.0f);
        EXPECT_TRUE(near(projected(), {120, 30, 1}, 1e-3f)) << "orthographic: 2 units across";
    });
}

TEST(CameraCommands, EntityInViewTestsTheEntityPositionAgainstTheVolume) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int camera = call<int>("CreateCamera", 0);
        const int pivot = call<int>("CreatePivot", 0);
        struct Case {
            Vector place;
            int inView;
        };
        // The default camera covers x within ±10 and y within ±7.5 at z = 10, and nothing nearer
        // than z = 1.
        const Case cases[] = {
            {{0, 0, 10}, 1},    {{0, 0, -10}, 0},   {{-10, 0, 10}, 1}, {{-10.1f, 0, 10}, 0},
            {{0, 7.5f, 10}, 1}, {{0, 7.6f, 10}, 0}, {{0, 0, 0.5f}, 0},
        };
        for (const Case& c : cases) {
            call("PositionEntity", pivot, c.place.x, c.place.y, c.place.z, 0);
            EXPECT_EQ(call<int>("EntityInView", pivot, camera), c.inView) << c.place;
        }
    });
}

// Without a debugger a handle of the wrong kind is trusted, as in every 3D command.
TEST(CameraCommands, ADebuggerChecksModeHandleAndKind) {
    struct Case {
        const char* what;
        std::function<void()> body;
        const char* message;
    };
    const auto pivot = [] { return call<int>("CreatePivot", 0); };
    const Case cases[] = {
        {"zoom of a pivot", [&] { call("CameraZoom", pivot(), 2.0f); }, "Entity is not a camera"},
        {"fog mode of a pivot", [&] { call("CameraFogMode", pivot(), 1); },
         "Entity is not a camera"},
        {"in view of a pivot", [&] { call("EntityInView", pivot(), pivot()); },
         "Entity is not a camera"},
        {"in view of nothing", [&] { call("EntityInView", 12345, call<int>("CreateCamera", 0)); },
         "Entity does not exist"},
        {"projection through nothing", [&] { call("CameraProject", 12345, 0.0f, 0.0f, 1.0f); },
         "Entity does not exist"},
        {"range of a camera", [&] { call("LightRange", call<int>("CreateCamera", 0), 5.0f); },
         "Entity is not a light"},
        {"light under nothing", [&] { call("CreateLight", 1, 12345); },
         "Parent entity does not exist"},
    };
    for (const Case& c : cases) {
        // Each case runs in a fresh run with a debugger, and it must report exactly this one error
        // and stop the body before it ends.
        const BodyRun run = runBody(
            [&] {
                open3DMode();
                c.body();
            },
            true);
        EXPECT_EQ(run.errors, std::vector<std::string>{std::string("error ") + c.message})
            << c.what;
        EXPECT_FALSE(run.ended) << c.what;
    }
    // No 3D mode has been opened here, so both commands report that the mode is not set.
    const BodyRun noMode = runBody([] { call("CreateCamera", 0); }, true);
    EXPECT_EQ(noMode.errors, std::vector<std::string>{"error 3D Graphics mode not set"});
    const BodyRun noRender = runBody([] { call("RenderWorld", 1.0f); }, true);
    EXPECT_EQ(noRender.errors, std::vector<std::string>{"error 3D Graphics mode not set"});
}

TEST(LightCommands, ColourRangeAndConeAnglesReachTheSceneLight) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int point = call<int>("CreateLight", 2, 0);
        const int spot = call<int>("CreateLight", 3, 0);
        const int other = call<int>("CreateLight", 7, 0);
        EXPECT_EQ(lightRecord(point).type, lightPoint);
        EXPECT_EQ(lightRecord(spot).type, lightSpot);
        // Type 2 is point and 3 is spot, and the type 7 makes a directional light.
        EXPECT_EQ(lightRecord(other).type, lightDirectional) << "unknown types are directional";

        // The colour channels are divided by 255, so 128 gives 0.5019608. The range is stored as
        // its inverse, so 4 gives an attenuation1 of 0.25.
        call("LightColor", point, 255.0f, 128.0f, 0.0f);
        EXPECT_FLOAT_EQ(lightRecord(point).diffuse.r, 1);
        EXPECT_FLOAT_EQ(lightRecord(point).diffuse.g, 0.5019608f);
        EXPECT_FLOAT_EQ(lightRecord(point).diffuse.b, 0);
        EXPECT_FLOAT_EQ(lightRecord(point).diffuse.a, 1) << "alpha is left as it is";
        call("LightRange", point, 4.0f);
        EXPECT_FLOAT_EQ(lightRecord(point).attenuation1, 0.25f);

        struct Case {
            float inner, outer, expectedInner, expectedOuter;
        };
        const float pi = 3.14159265f, nan = std::nanf("");
        // In these cases the angles are clamped to 0 through 180 degrees, NaN gives 0, and an
        // outer angle below the inner one is raised to the inner one. The results are stored in
        // radians.
        const Case cases[] = {
            {30, 20, 30 * degrees, 30 * degrees},
            {-10, 400, 0, pi},
            {10, 45, 10 * degrees, 45 * degrees},
            {nan, nan, 0, 0},
            {200, 300, pi, pi},
        };
        for (const Case& c : cases) {
            call("LightConeAngles", spot, c.inner, c.outer);
            EXPECT_NEAR(lightRecord(spot).theta, c.expectedInner, 1e-5f) << c.inner;
            EXPECT_NEAR(lightRecord(spot).phi, c.expectedOuter, 1e-5f) << c.outer;
        }
    });
}

TEST(RenderWorld, CamerasRunLargestOrderFirstAndModeZeroIsSkipped) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int plain = call<int>("CreateCamera", 0);
        const int first = call<int>("CreateCamera", 0);
        const int hidden = call<int>("CreateCamera", 0);
        call("CameraViewport", plain, 0, 0, 10, 10);
        call("CameraViewport", first, 0, 0, 20, 20);
        call("CameraViewport", hidden, 0, 0, 30, 30);
        // Order 5 puts this camera before plain's default order. In the clear calls, plain's
        // colour clear is switched off, leaving 2 where both clears give 3. The default clear
        // colour is opaque black.
        call("EntityOrder", first, 5);
        call("CameraProjMode", hidden, 0);
        call("CameraClsColor", first, 255.0f, 0.0f, 0.0f);
        call("CameraClsMode", plain, 0, 1);
        EXPECT_THAT(renderCalls({"viewport", "clear"}),
                    ElementsAre("viewport 0 0 20 20", "clear 3 ffff0000 1", "viewport 0 0 10 10",
                                "clear 2 ff000000 1"));
        call("CameraProjMode", hidden, 3);
        call("HideEntity", plain);
        EXPECT_THAT(renderCalls({"viewport"}),
                    ElementsAre("viewport 0 0 20 20", "viewport 0 0 30 30"))
            << "any mode but 0 and 2 renders; a hidden camera does not";
        // The scene holds no meshes, so no triangles are drawn.
        EXPECT_EQ(call<int>("TrisRendered"), 0);
    });
}

TEST(RenderWorld, TheFirstEightVisibleLightsAreOnAndLightsFollowTheirEntity) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int parent = call<int>("CreatePivot", 0);
        std::vector<int> lights;
        // All nine lights hang under one pivot, so hiding the pivot reaches every one of them.
        for (int i = 0; i < 9; ++i) lights.push_back(call<int>("CreateLight", 2, parent));
        call("PositionEntity", lights[0], 1.0f, 2.0f, 3.0f, 0);
        call("ScaleEntity", lights[0], 2.0f, 2.0f, 2.0f, 0);
        const std::vector<std::string> calls = renderCalls({"set light", "light"});
        // Device slots run from 0 through 7, so the ninth light never reaches slot 8.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "set light 7"), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "light 7 on"), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "set light 8"), 0);
        const DeviceLight& placed = lightRecord(lights[0]);
        EXPECT_TRUE(near({placed.position.x, placed.position.y, placed.position.z}, {1, 2, 3}));
        EXPECT_TRUE(near({placed.direction.x, placed.direction.y, placed.direction.z}, {0, 0, 2}))
            << "a scaled light's direction is not normalised";

        call("HideEntity", parent);
        const std::vector<std::string> hidden = renderCalls({"light"});
        EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "light 0 off"), 1)
            << "a hidden parent hides its lights";
        call("FreeEntity", parent);
    });
}

TEST(ListenerCommands, OneListenerAtATimeIsCheckedWithADebugger) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int first = call<int>("CreateListener", 0, 1.0f, 1.0f, 1.0f);
        EXPECT_NE(entityAt(first)->getListener(), nullptr);
        call("FreeEntity", first);
        const int parent = call<int>("CreatePivot", 0);
        const int second = call<int>("CreateListener", parent, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(entityAt(second)->getParent(), entityAt(parent));
        call("FreeEntity", parent);
        call("CreateListener", 0, 1.0f, 1.0f, 1.0f);
        // A sound handle of 0 returns a channel of 0.
        EXPECT_EQ(call<int>("EmitSound", 0, call<int>("CreatePivot", 0)), 0)
            << "a null sound plays nothing";
    });
    // A second listener in the same mode is reported only when a debugger is attached.
    expectCheckedOnlyWithADebugger(
        [] {
            open3DMode();
            call("CreateListener", 0, 1.0f, 1.0f, 1.0f);
            call("CreateListener", 0, 1.0f, 1.0f, 1.0f);
        },
        "Listener already created");
    expectCheckedOnlyWithADebugger(
        [] {
            open3DMode();
            call("EmitSound", 0, call<int>("CreatePivot", 0));
        },
        "No Listener created");
    // A new mode forgets the listener of the last one.
    withAndWithoutDebugger([](bool) {
        open3DMode();
        call("CreateListener", 0, 1.0f, 1.0f, 1.0f);
        open3DMode();
        call("CreateListener", 0, 1.0f, 1.0f, 1.0f);
    });
}

// Keeps every view matrix set, with whether the triangles were flipped at the time.
class ViewRecordingDevice : public RecordingDevice {
public:
    // The base call runs first, so the cull mode read here is the one current when this view was
    // set.
    void setTransform(DeviceTransform which, const DeviceMatrix& matrix) override {
        RecordingDevice::setTransform(which, matrix);
        if (which == transformView)
            views.push_back({matrix, renderStates[stateCullMode] == cullClockwise});
    }
    struct View {
        DeviceMatrix matrix;
        bool flipped;
    };
    std::vector<View> views;
};

void open3DModeRecordingViews() {
    // These hooks make the next mode's scene use a ViewRecordingDevice, and they delete the scene
    // when that mode is closed.
    sceneDeviceHooks =
        SceneDeviceHooks{[](gxGraphics* graphics) {
                             return new gxScene(graphics, graphics->getBackCanvas(),
                                                std::make_unique<ViewRecordingDevice>());
                         },
                         [](gxScene* scene) { delete scene; }, nullptr, nullptr};
    call("Graphics3D", 160, 120, 0, 2);
}

TEST(RenderWorld, AMirrorAddsAReflectedPassWithFlippedTriangles) {
    withAndWithoutDebugger([](bool) {
        open3DModeRecordingViews();
        ViewRecordingDevice* device = static_cast<ViewRecordingDevice*>(currentScene->getDevice());
        const int camera = call<int>("CreateCamera", 0);
        call("PositionEntity", camera, 0.0f, 5.0f, 0.0f, 0);
        const int mirror = call<int>("CreateMirror", 0);
        call("PositionEntity", mirror, 0.0f, 1.0f, 0.0f, 0);
        // Views recorded while the entities were being set up are dropped, so only this frame's
        // views remain.
        device->views.clear();
        call("RenderWorld", 1.0f);
        // The view matrix is the inverse of the camera's place: its last row is minus
        // the camera position. Reflected in the plane y = 1, the camera at y = 5 looks
        // from y = -3, upside down.
        ASSERT_EQ(device->views.size(), 2u);
        EXPECT_TRUE(device->views[0].flipped);
        // The mirror pass comes first. With the y axis flipped (m[1][1] = -1), the y entry is -(-3
        // × -1) = -3.
        EXPECT_FLOAT_EQ(device->views[0].matrix.m[3][1], -3);
        EXPECT_FLOAT_EQ(device->views[0].matrix.m[1][1], -1);
        EXPECT_FALSE(device->views[1].flipped);
        EXPECT_FLOAT_EQ(device->views[1].matrix.m[3][1], -5);
        EXPECT_FLOAT_EQ(device->views[1].matrix.m[1][1], 1);

        call("FreeEntity", mirror);
        device->views.clear();
        // With the mirror freed, the frame makes a single pass.
        call("RenderWorld", 1.0f);
        EXPECT_EQ(device->views.size(), 1u);
    });
}

} // namespace
