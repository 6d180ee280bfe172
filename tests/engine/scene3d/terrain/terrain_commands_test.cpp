// The terrain commands, run as a program calls them, on a 3D mode whose device records.

#include "command_test_support.h"
#include "core/boundary/command_arguments.h"
#include "image_files.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/world/command_frame.h"
#include "scene_test_support.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One stored height byte as a height: a byte b reads back as b * byteStep, so 0.5 stores as byte
// 127 and reads back as 127 * byteStep.
const float byteStep = 0.003921569f;

// Creates a terrain of the given grid size through the command and returns its handle.
int terrain(int size) { return call<int>("CreateTerrain", size, 0); }

// Reads the height stored at a grid point, as a byte step times the stored byte.
float height(int t, int x, int z) { return call<float>("TerrainHeight", t, x, z); }

// Asks TerrainX, TerrainY and TerrainZ about the same world point, which gives the point on the
// placed surface under that world x and z.
Vector pointOn(int t, const Vector& w) {
    return {call<float>("TerrainX", t, w.x, w.y, w.z), call<float>("TerrainY", t, w.x, w.y, w.z),
            call<float>("TerrainZ", t, w.x, w.y, w.z)};
}

// Each accepted size reads back from TerrainSize and reports the class "Terrain", both with and
// without a debugger. Each terrain is freed before the next one is made.
TEST(TerrainCommands, SizesArePowersOfTwoUpTo4096) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        for (int size : {1, 2, 64, 1024, 4096}) {
            const int t = terrain(size);
            EXPECT_EQ(call<int>("TerrainSize", t), size);
            EXPECT_EQ(take(call<RuntimeString*>("EntityClass", t)), "Terrain");
            call("FreeEntity", t);
        }
    });
    // Refused with or without a debugger; from 2^14 the node numbers would overflow and
    // 2^13 would take a third of the address space.
    for (int size : {0, -4, 3, 100, 8192, 16384, 1 << 30}) {
        for (bool debugger : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (debugger ? " with" : " without"));
            // The body runs as its own program. run.ended stays false when an error stops it
            // early. The error text is only compared with a debugger attached, but the program
            // stops either way.
            const BodyRun run = runBody(
                [&] {
                    open3DMode();
                    terrain(size);
                },
                debugger);
            EXPECT_FALSE(run.ended);
            if (debugger) {
                EXPECT_EQ(run.errors, std::vector<std::string>{"error Illegal terrain size"});
            }
        }
    }
}

// A size-8 terrain has grid points 0 to 8 on each axis, and point 8 is the same point as 0.
TEST(TerrainCommands, ModifyTerrainStoresClampedBytesOnTheGridOnly) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int t = terrain(8);
        // 0.5 of the height range stores byte 127, not 128, so the fraction is cut down rather
        // than rounded.
        call("ModifyTerrain", t, 3, 3, 0.5f, 0);
        EXPECT_FLOAT_EQ(height(t, 3, 3), 127 * byteStep);
        // Coordinates -1 and 9 lie outside 0..8 and are ignored, which leaves (0, 0) still at 0
        // below.
        call("ModifyTerrain", t, -1, 0, 0.5f, 0);
        call("ModifyTerrain", t, 9, 0, 0.5f, 0);
        call("ModifyTerrain", t, 0, 9, 0.5f, 1);
        EXPECT_FLOAT_EQ(height(t, 0, 0), 0);
        // x = 8 is the same grid point as x = 0, so this write shows up at (0, 0).
        call("ModifyTerrain", t, 8, 0, 0.5f, 1);
        EXPECT_FLOAT_EQ(height(t, 0, 0), 127 * byteStep);
        EXPECT_FLOAT_EQ(height(t, 8, 8), 127 * byteStep) << "the far corner is the same point";
        EXPECT_FLOAT_EQ(height(t, -1, 0), 0) << "off the grid";
        EXPECT_FLOAT_EQ(height(t, 0, 9), 0) << "off the grid";
        // Heights above 1 stay at the top instead of wrapping round to the bottom.
        call("ModifyTerrain", t, 5, 2, 1.01f, 0);
        EXPECT_FLOAT_EQ(height(t, 5, 2), 255 * byteStep);
        call("ModifyTerrain", t, 5, 2, -3.0f, 0);
        EXPECT_FLOAT_EQ(height(t, 5, 2), 0);
    });
}

// The peak at (1, 1) stores byte 255, which reads back as about 1. The four corners of the cell at
// the origin are 0, 0, 0 and 1, and (0.5, 0.5) blends them to 0.25. The y given to TerrainY (123
// here) plays no part.
TEST(TerrainCommands, TerrainYInterpolatesBetweenTheGridPoints) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int t = terrain(4);
        call("ModifyTerrain", t, 1, 1, 1.0f, 0);
        EXPECT_NEAR(call<float>("TerrainY", t, 0.5f, 123.0f, 0.5f), 0.25f, 1e-6f);
        // On the cell edge x = 1, z = 0.75 lies three quarters of the way from height 0 at z = 0
        // to height 1 at z = 1.
        EXPECT_NEAR(call<float>("TerrainY", t, 1.0f, 0.0f, 0.75f), 0.75f, 1e-6f);
        EXPECT_NEAR(call<float>("TerrainY", t, -3.0f, 0.0f, 0.5f), 0, 1e-6f) << "off the grid";

        // Scaled and moved: the point under (world x, world z) on the placed surface.
        call("ScaleEntity", t, 2.0f, 10.0f, 2.0f, 0);
        call("PositionEntity", t, 5.0f, 1.0f, -2.0f, 0);
        EXPECT_TRUE(near(pointOn(t, {6, 0, -1}), {6, 1 + 2.5f, -1}, 1e-5f));
        EXPECT_TRUE(near(pointOn(t, {7, 50, 0}), {7, 11, 0}, 1e-5f));
    });
}

// CopyEntity of a terrain yields an entity of class "Pivot", not a second terrain.
TEST(TerrainCommands, ACopyIsAPlainObject) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int copy = call<int>("CopyEntity", terrain(4), 0);
        EXPECT_EQ(take(call<RuntimeString*>("EntityClass", copy)), "Pivot");
    });
}

// 0.4 stores byte 102. With an x and z scale of 4, the 16-cell grid spans 0 to 64, so x = 13 and z
// = 29 lie over the terrain and x = 70 lies beside it. The picked height is the y scale of 20
// times the stored height.
TEST(TerrainCommands, ARayPickedStraightDownHitsAFlatTerrainAtItsHeight) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int t = terrain(16);
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) call("ModifyTerrain", t, x, z, 0.4f, 0);
        call("ScaleEntity", t, 4.0f, 20.0f, 4.0f, 0);
        call("EntityPickMode", t, 2, 1);
        EXPECT_EQ(call<int>("LinePick", 13.0f, 50.0f, 29.0f, 0.0f, -100.0f, 0.0f, 0.0f), t);
        EXPECT_NEAR(call<float>("PickedY"), 20 * 102 * byteStep, 1e-4f);
        EXPECT_NEAR(call<float>("PickedNY"), 1, 1e-5f);
        EXPECT_EQ(call<int>("LinePick", 70.0f, 50.0f, 29.0f, 0.0f, -100.0f, 0.0f, 0.0f), 0)
            << "beside the terrain";
    });
}

// The peak at (4, 4) has height 1. The ball is placed above it at y = 3 before it gets a collision
// type. It is then moved below the ground at y = -1, so the world update sweeps that fall against
// the terrain.
TEST(TerrainCommands, ASphereFallingOntoATerrainStopsOnItsSurface) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int t = terrain(8);
        call("ModifyTerrain", t, 4, 4, 1.0f, 1);
        call("EntityType", t, 2, 0);
        call("Collisions", 1, 2, 2, 1);
        const int ball = call<int>("CreatePivot", 0);
        call("EntityRadius", ball, 0.25f, 0.0f);
        call("PositionEntity", ball, 4.0f, 3.0f, 4.0f, 1);
        call("EntityType", ball, 1, 0);
        call("PositionEntity", ball, 4.0f, -1.0f, 4.0f, 1);
        call("UpdateWorld", 1.0f);
        ASSERT_EQ(call<int>("CountCollisions", ball), 1);
        EXPECT_EQ(call<int>("CollisionEntity", ball, 1), t);
        // Resting on the peak means the peak height 1 plus the ball radius 0.25.
        EXPECT_NEAR(call<float>("EntityY", ball, 1), 1.25f, 2e-3f) << "resting on the peak";
    });
}

// Only valid while the current scene's device is the RecordingDevice that the 3D test mode sets
// up.
RecordingDevice* recorder() { return static_cast<RecordingDevice*>(currentScene->getDevice()); }

// An untouched terrain has no height error anywhere, so even with a detail of 500 it is drawn as
// its two root triangles.
TEST(TerrainCommands, AFlatTerrainDrawsFourVerticesAndTwoTriangles) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int camera = call<int>("CreateCamera", 0);
        call("PositionEntity", camera, 8.0f, 5.0f, -4.0f, 0);
        const int t = terrain(16);
        call("TerrainDetail", t, 500, 1);
        call("TerrainShading", t, 1);
        // Empties the recorded calls, so that only this render's draw calls are counted below.
        recorder()->take();
        call("RenderWorld", 1.0f);
        // Stats3D 1 and 2 are checked here against the four vertices and two triangles.
        EXPECT_EQ(call<float>("Stats3D", 1), 4);
        EXPECT_EQ(call<float>("Stats3D", 2), 2);
        EXPECT_EQ(call<int>("TrisRendered"), 2);
        const std::vector<std::string> calls = recorder()->take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw 0 4 6"), 1);
        // The corners (0, 0), (16, 0), (16, 16), (0, 16), facing up, one texture repeat
        // a cell with v running against z.
        const DeviceVertex* vertices = recorder()->lastVertices;
        const uint16_t* indices = recorder()->lastIndices;
        // Each corner is a grid point scaled by nothing: u0 is the grid x and v0 is 16 minus the
        // grid z.
        const float corners[4][2] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
        for (int v = 0; v < 4; ++v) {
            const DeviceVertex& vertex = vertices[v];
            EXPECT_TRUE(near({vertex.x, vertex.y, vertex.z}, {corners[v][0], 0, corners[v][1]}));
            EXPECT_TRUE(near({vertex.nx, vertex.ny, vertex.nz}, {0, 1, 0}));
            EXPECT_FLOAT_EQ(vertex.u0, corners[v][0]);
            EXPECT_FLOAT_EQ(vertex.v0, 16 - corners[v][1]);
        }
        // The y of (b - a) × (c - a) is positive only when the triangle's winding makes it face
        // up.
        for (int triangle = 0; triangle < 2; ++triangle) {
            const DeviceVertex& a = vertices[indices[3 * triangle]];
            const DeviceVertex& b = vertices[indices[3 * triangle + 1]];
            const DeviceVertex& c = vertices[indices[3 * triangle + 2]];
            const Vector facing = Vector(b.x - a.x, b.y - a.y, b.z - a.z)
                                      .cross(Vector(c.x - a.x, c.y - a.y, c.z - a.z));
            EXPECT_GT(facing.y, 0);
        }
        // A hill adds detail where the camera sees it, up to the detail level.
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                call("ModifyTerrain", t, x, z, ((x * 7 + z * 13) % 16) / 16.0f, 0);
        call("RenderWorld", 1.0f);
        EXPECT_GT(call<float>("Stats3D", 2), 40);
        EXPECT_LE(call<float>("Stats3D", 2), 500 + 40);
        // After the terrain is freed nothing is drawn, yet Stats3D still reports more than 40,
        // because it keeps the largest counts seen so far.
        call("FreeEntity", t);
        call("RenderWorld", 1.0f);
        EXPECT_GT(call<float>("Stats3D", 2), 40) << "the largest counts so far";
    });
}

// Gives each test a scratch folder, folder_, to write image files into.
class TerrainLoading : public InScratchFolder {};

// The first pixel row of the image maps to the far side, z = 1. Each height is the largest colour
// channel; the leading FF byte is not counted. 0xFF102030 gives 0x30, not 0xFF. 0xFF406080 lands
// at (0, 0) as 0x80.
TEST_F(TerrainLoading, HeightsAreTheLargestChannelWithTheTopRowFarthest) {
    ASSERT_TRUE(writeBmp24(folder_.file("hills.bmp"),
                           {2, 2, {0xFF0000FF, 0xFF102030, 0xFF406080, 0xFF7F0001}}));
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int t = call<int>("LoadTerrain", text(folder_.file("hills.bmp")), 0);
        ASSERT_NE(t, 0);
        EXPECT_EQ(call<int>("TerrainSize", t), 2);
        EXPECT_FLOAT_EQ(height(t, 0, 1), 255 * byteStep);
        EXPECT_FLOAT_EQ(height(t, 1, 1), 0x30 * byteStep);
        EXPECT_FLOAT_EQ(height(t, 0, 0), 0x80 * byteStep);
        EXPECT_FLOAT_EQ(height(t, 1, 0), 0x7F * byteStep);
    });
}

// A non-square image, a square whose side is not a power of two, and a file that does not exist
// each stop the program. Each failure has its own message.
TEST_F(TerrainLoading, ImagesThatMakeNoTerrainEndTheProgram) {
    TestImage wide{256, 128, std::vector<uint32_t>(256 * 128, 0xFF808080)};
    TestImage odd{100, 100, std::vector<uint32_t>(100 * 100, 0xFF808080)};
    ASSERT_TRUE(writeBmp24(folder_.file("wide.bmp"), wide));
    ASSERT_TRUE(writeBmp24(folder_.file("odd.bmp"), odd));
    const struct {
        const char* file;
        const char* message;
    } cases[] = {{"wide.bmp", "Terrain must be square"},
                 {"odd.bmp", "Illegal terrain size"},
                 {"missing.bmp", "Unable to load heightmap image"}};
    for (const auto& c : cases) {
        for (bool debugger : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (debugger ? " with" : " without"));
            const BodyRun run = runBody(
                [&] {
                    open3DMode();
                    call<int>("LoadTerrain", text(folder_.file(c.file)), 0);
                },
                debugger);
            EXPECT_FALSE(run.ended);
            if (debugger) {
                EXPECT_EQ(run.errors, std::vector<std::string>{std::string("error ") + c.message});
            }
        }
    }
}

// The checks come in order: existence first, then whether the entity is a model, then whether it
// is a terrain. A handle of 12345 that was never made fails the first check. A pivot fails the
// second. A sprite passes the second and fails the third.
TEST(TerrainCommands, TheTerrainChecksRunOnlyWithADebugger) {
    const struct {
        const char* what;
        std::function<void(int)> command;
    } commands[] = {
        {"TerrainDetail", [](int e) { call("TerrainDetail", e, 100, 0); }},
        {"TerrainShading", [](int e) { call("TerrainShading", e, 1); }},
        {"TerrainX", [](int e) { call<float>("TerrainX", e, 0.0f, 0.0f, 0.0f); }},
        {"TerrainY", [](int e) { call<float>("TerrainY", e, 0.0f, 0.0f, 0.0f); }},
        {"TerrainZ", [](int e) { call<float>("TerrainZ", e, 0.0f, 0.0f, 0.0f); }},
        {"TerrainSize", [](int e) { call<int>("TerrainSize", e); }},
        {"TerrainHeight", [](int e) { call<float>("TerrainHeight", e, 0, 0); }},
        {"ModifyTerrain", [](int e) { call("ModifyTerrain", e, 0, 0, 0.5f, 0); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        const BodyRun gone = runBody(
            [&] {
                open3DMode();
                c.command(12345);
            },
            true);
        EXPECT_EQ(gone.errors, std::vector<std::string>{"error Entity does not exist"});
        const BodyRun pivot = runBody(
            [&] {
                open3DMode();
                c.command(call<int>("CreatePivot", 0));
            },
            true);
        EXPECT_EQ(pivot.errors, std::vector<std::string>{"error Entity is not a model"});
        const BodyRun sprite = runBody(
            [&] {
                open3DMode();
                c.command(call<int>("CreateSprite", 0));
            },
            true);
        EXPECT_EQ(sprite.errors, std::vector<std::string>{"error Entity is not a terrain"});
    }
}

} // namespace
