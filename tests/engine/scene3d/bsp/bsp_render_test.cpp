// What a camera draws of a BSP level (the recording device lists each draw as "draw
// <first vertex> <vertex count> <index count>"), the lighting switch and the checks of
// the BSP commands.

#include "bsp_test_support.h"
#include "scene3d/device/render_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The draws of one RenderWorld.
std::vector<std::string> drawsOfOneFrame() {
    // take() empties the recorder first, so only this RenderWorld's lines are kept. rfind(prefix,
    // 0) == 0 tests that a line starts with "draw ".
    recorder()->take();
    call("RenderWorld", 1.0f);
    std::vector<std::string> draws;
    for (const std::string& line : recorder()->take())
        if (line.rfind("draw ", 0) == 0) draws.push_back(line);
    return draws;
}

// Four rooms of 256 along z, two faces each, all in one group. Room 1's leaf also lists
// room 0's faces. The tree is built far side first, so room 3's faces are drawn as
// "draw 0 3 3" and "draw 3 3 3", room 2's as 6 and 9, room 0's as 12 and 15 (room 1's
// leaf lists them first) and room 1's as 18 and 21.
BspLevelSpec fourRooms(int visRange) {
    // Every face gets texture 0 and no lightmap, so all eight fall into one group and one mesh.
    // That is why the draw offsets step by 3 from 0 to 21.
    BspLevelSpec level = generatedBspLevel(4, 8, visRange);
    for (BspLevelSpec::Face& face : level.faces) {
        face.texture = 0;
        face.lightmap = -1;
    }
    // Leaf faces 0 to 3 are room 0's two faces followed by room 1's own two.
    level.leafs[1].firstLeafFace = 0;
    level.leafs[1].leafFaceCount = 4;
    return level;
}

int cameraAt(float z) {
    const int camera = call<int>("CreateCamera", 0);
    // The range 1 to 10000 reaches past all four rooms, which together run 1024 deep.
    call("CameraRange", camera, 1.0f, 10000.0f);
    call("PositionEntity", camera, 0.0f, 0.0f, z, 0);
    return camera;
}

TEST_F(BSPLevelTest, TheCameraDrawsTheFacesOfTheClustersItSeesOnceEachNearestFirst) {
    // With vis range 1 a room sees only itself and its neighbours, so from room 0 only rooms 0 and
    // 1 draw. Room 0's faces are drawn once even though two leafs list them.
    withLoaded(fourRooms(1), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        // Rooms 2 and 3 lie in view but room 0 does not see them.
        const int camera = cameraAt(10);
        EXPECT_THAT(drawsOfOneFrame(),
                    ElementsAre("draw 12 3 3", "draw 15 3 3", "draw 18 3 3", "draw 21 3 3"));
        // From room 3 looking back: room 3, then room 2; rooms 0 and 1 are not seen.
        call("PositionEntity", camera, 0.0f, 0.0f, 3 * 256 + 10.0f, 0);
        call("TurnEntity", camera, 0.0f, 180.0f, 0.0f, 0);
        EXPECT_THAT(drawsOfOneFrame(),
                    ElementsAre("draw 0 3 3", "draw 3 3 3", "draw 6 3 3", "draw 9 3 3"));
    });
}

TEST_F(BSPLevelTest, LeafsOutsideTheFrustumAreNotDrawn) {
    // Vis range 3 lets every room see every other, so only the frustum limits drawing. Facing +z,
    // all 8 faces draw. Turned round at z = 10, only room 0's faces do.
    withLoaded(fourRooms(3), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        const int camera = cameraAt(10);
        EXPECT_EQ(drawsOfOneFrame().size(), 8u);
        call("TurnEntity", camera, 0.0f, 180.0f, 0.0f, 0);
        EXPECT_THAT(drawsOfOneFrame(), ElementsAre("draw 12 3 3", "draw 15 3 3"));
    });
}

TEST_F(BSPLevelTest, ACameraOutsideEveryClusterIsNotRestrictedByVisibility) {
    BspLevelSpec level = minimalBspLevel();
    // A single vis byte of 0 clears cluster 0's own bit.
    level.vis = {0x0};
    withLoaded(level, 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        const int camera = cameraAt(20);
        EXPECT_THAT(drawsOfOneFrame(), IsEmpty()) << "cluster 0 does not see itself";
        // z = -50 lies behind the node plane z = 0, outside every cluster, so vis culls nothing
        // and the face ahead in leaf 0 draws.
        call("PositionEntity", camera, 0.0f, 0.0f, -50.0f, 0);
        EXPECT_THAT(drawsOfOneFrame(), ElementsAre("draw 0 3 3"));
    });
}

TEST_F(BSPLevelTest, ALevelWithoutVisDataIsNotRestrictedByVisibility) {
    BspLevelSpec level = minimalBspLevel();
    level.hasVis = false;
    withLoaded(level, 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        EXPECT_TRUE(repOf(bsp).visData().empty());
        cameraAt(20);
        EXPECT_THAT(drawsOfOneFrame(), ElementsAre("draw 0 3 3"));
    });
}

TEST_F(BSPLevelTest, TheLevelFollowsItsEntity) {
    withLoaded(fourRooms(1), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        cameraAt(10);
        // Moving the level back by 3 * 256 puts room 3 around the camera at z = 10. Facing +z,
        // room 2 is behind it, so only room 3's faces at offsets 0 and 3 draw.
        call("PositionEntity", bsp, 0.0f, 0.0f, -3 * 256.0f, 0);
        EXPECT_THAT(drawsOfOneFrame(), ElementsAre("draw 0 3 3", "draw 3 3 3"));
    });
}

// Group 0 has a texture and a lightmap, group 1 only a texture.
BspLevelSpec litLevel() {
    // Face 1 uses texture 1 with no lightmap over the same three vertices, and leaf 0 lists both
    // faces. The two faces end up in separate groups.
    BspLevelSpec level = minimalBspLevel();
    level.textures = {{"wall"}, {"floor"}};
    level.lightmaps = {BspLevelSpec::Lightmap(128 * 128 * 3, 100)};
    level.faces[0].lightmap = 0;
    level.faces.push_back({1, BspLevelSpec::polygon, 0, 3, 0, 3});
    level.leafFaces.push_back(1);
    level.leafs[0].leafFaceCount = 2;
    return level;
}

// Returns the frame 0 canvas of the texture in the given brush slot. The tests expect nullptr for
// an empty slot.
gxCanvas* slotCanvas(const BSPGroup& group, int slot) {
    return group.brush.getTexture(slot).getCanvas(0);
}

TEST_F(BSPLevelTest, LightingPutsTheLightmapUnderTheTextureAndOffLeavesTheVertexColours) {
    const std::string wall = folder_.file("wall.tga"), floor = folder_.file("floor.tga");
    ASSERT_TRUE(writeTga(wall, filled(4, 4, 0xffff0000), false));
    ASSERT_TRUE(writeTga(floor, filled(4, 4, 0xff00ff00), false));
    withLoaded(litLevel(), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        const BSPRep& rep = repOf(bsp);
        ASSERT_EQ(rep.groups().size(), 2u);
        const BSPGroup& lit = *rep.groups()[0];
        const BSPGroup& plain = *rep.groups()[1];
        gxCanvas* lightmap = rep.lightmaps()[0].getCanvas(0);
        gxCanvas* wallCanvas = rep.textures()[0].getCanvas(0);
        gxCanvas* floorCanvas = rep.textures()[1].getCanvas(0);
        ASSERT_TRUE(lightmap && wallCanvas && floorCanvas);

        // With lighting on, only the group with a lightmap drops vertex colours. It draws the
        // lightmap in slot 0 under its texture in slot 1.
        const auto expectLightingOn = [&] {
            EXPECT_TRUE(rep.getLighting());
            EXPECT_EQ(lit.brush.getRenderState().fx, fxSecondAmbient);
            EXPECT_EQ(slotCanvas(lit, 0), lightmap);
            EXPECT_EQ(slotCanvas(lit, 1), wallCanvas);
            EXPECT_EQ(plain.brush.getRenderState().fx, fxSecondAmbient | fxVertexColourEmissive);
            EXPECT_EQ(slotCanvas(plain, 0), floorCanvas);
            EXPECT_EQ(slotCanvas(plain, 1), nullptr);
        };
        expectLightingOn();

        // A copy shares the level and its switch.
        const int copy = call<int>("CopyEntity", bsp, 0);
        call("BSPLighting", copy, 0);
        EXPECT_FALSE(rep.getLighting());
        // With lighting off, the lit group's texture moves to slot 0, slot 1 empties, and vertex
        // colours light it like the plain group.
        EXPECT_EQ(lit.brush.getRenderState().fx, fxSecondAmbient | fxVertexColourEmissive);
        EXPECT_EQ(slotCanvas(lit, 0), wallCanvas);
        EXPECT_EQ(slotCanvas(lit, 1), nullptr);
        EXPECT_EQ(slotCanvas(plain, 0), floorCanvas);

        // Switching lighting on twice in a row leaves the same state as switching it on once.
        call("BSPLighting", bsp, 1);
        call("BSPLighting", bsp, 1);
        expectLightingOn();
    });
}

TEST_F(BSPLevelTest, TheLevelIsLitByItsAmbientColourAsTheSecondAmbient) {
    withLoaded(minimalBspLevel(), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        cameraAt(20);
        // The components 255, 0, 255 are packed into the device's ambient state as 0xff00ff when
        // the level draws.
        call("BSPAmbientLight", bsp, 255.0f, 0.0f, 255.0f);
        EXPECT_EQ(drawsOfOneFrame().size(), 1u);
        EXPECT_EQ(recorder()->renderStates[stateAmbient], 0xff00ffu);
    });
}

TEST_F(BSPLevelTest, ItsLookIsNotTheEntitysBrush) {
    withLoaded(minimalBspLevel(), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        cameraAt(20);
        drawsOfOneFrame();
        const DeviceMaterial before = recorder()->material;
        // Colour and FX set on the BSP entity change neither the material's green channel nor the
        // group's brush.
        call("EntityColor", bsp, 255.0f, 0.0f, 0.0f);
        call("EntityFX", bsp, 1);
        drawsOfOneFrame();
        EXPECT_EQ(recorder()->material.diffuse.g, before.diffuse.g);
        EXPECT_EQ(repOf(bsp).groups()[0]->brush.getRenderState().fx,
                  fxSecondAmbient | fxVertexColourEmissive);
    });
}

TEST(BSPCommands, TheLightingCommandsTakeOnlyABSPModel) {
    for (const char* name : {"BSPAmbientLight", "BSPLighting"}) {
        SCOPED_TRACE(name);
        const auto callOn = [&](int entity) {
            if (std::string(name) == "BSPLighting")
                call("BSPLighting", entity, 1);
            else
                call("BSPAmbientLight", entity, 1.0f, 1.0f, 1.0f);
        };
        struct Case {
            const char* message;
            int (*make)();
        };
        const Case cases[] = {
            {"Entity does not exist", [] { return 16; }},
            {"Entity is not a model", [] { return call<int>("CreatePivot", 0); }},
            {"Entity is not a BSP Model", [] { return call<int>("CreateCube", 0); }},
        };
        for (const Case& c : cases) {
            // runBody gathers the errors the body raises, and each case must raise exactly its one
            // message.
            const BodyRun run = runBody(
                [&] {
                    open3DMode();
                    callOn(c.make());
                },
                true);
            EXPECT_EQ(run.errors, std::vector<std::string>{std::string("error ") + c.message});
        }
    }
}

TEST(BSPCommands, LoadBSPNeedsA3DModeAndALiveParent) {
    // Without open3DMode the mode check fails first. With it, parent handle 16 names no entity.
    BodyRun run = runBody([] { call<int>("LoadBSP", text("level.bsp"), 0.0f, 0); }, true);
    EXPECT_EQ(run.errors, std::vector<std::string>{"error 3D Graphics mode not set"});
    run = runBody(
        [] {
            open3DMode();
            call<int>("LoadBSP", text("level.bsp"), 0.0f, 16);
        },
        true);
    EXPECT_EQ(run.errors, std::vector<std::string>{"error Parent entity does not exist"});
}

} // namespace
