// Sprites, run as a program makes them, on a 3D mode whose device records its calls.

#include "command_test_support.h"
#include "image_files.h"
#include "media/canvas/canvas.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/render/frustum.h"
#include "scene3d/sprites/sprite.h"
#include "scene3d/sprites/sprite_mesh.h"
#include "scene3d/world/command_frame.h"
#include "scene_test_support.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Follows the handle through its entity's model to the sprite. The last test shows that a handle
// of another kind is rejected only under a debugger.
Sprite* spriteAt(int handle) { return entityAt(handle)->getModel()->getSprite(); }

// Everything within 100 units of a camera at the origin looking along +z.
const Frustum view(1, 100, 2, 2);
// A default Transform, which the comment above takes as a camera at the origin looking along +z.
const Transform camera;

// The corners of the sprite's slot after placing it.
std::vector<Vector> placedCorners(int handle, bool mirrored = false) {
    // Places the sprite for the shared camera and frustum, then reads its corners back from the
    // shared sprite mesh. Slot n owns vertices 4n to 4n + 3.
    Sprite* sprite = spriteAt(handle);
    sprite->beginRender(1);
    // A refused placement, such as a sprite behind the camera, fails the test, but the slot is
    // still read back.
    EXPECT_TRUE(sprite->placeQuad(camera, view, mirrored));
    gxMesh* mesh = spriteMesh::mesh();
    const DeviceVertex* vertices = mesh->lock(false);
    std::vector<Vector> corners;
    for (int corner = 0; corner < 4; ++corner) {
        const DeviceVertex& v = vertices[4 * sprite->getSlot() + corner];
        corners.push_back({v.x, v.y, v.z});
    }
    mesh->unlock();
    return corners;
}

TEST(SpriteCommands, TheSharedMeshGrowsBy256SlotsAndGoesWithTheLastSprite) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        std::vector<int> sprites;
        // 256 sprites exactly fill the first block of slots.
        for (int i = 0; i < 256; ++i) sprites.push_back(call<int>("CreateSprite", 0));
        EXPECT_EQ(spriteMesh::slotCount(), 256);
        EXPECT_EQ(spriteMesh::mesh()->getMaxVerts(), 4 * 256);
        EXPECT_EQ(spriteMesh::mesh()->getMaxTris(), 2 * 256);
        EXPECT_EQ(spriteAt(sprites[0])->getSlot(), 255) << "the last free number first";
        call("PositionEntity", sprites[0], 0.0f, 0.0f, 10.0f, 0);
        // The 257th sprite doubles the mesh to 512 slots. The first sprite keeps slot 255 and now
        // draws into the new mesh.
        sprites.push_back(call<int>("CreateSprite", 0));
        EXPECT_EQ(spriteMesh::slotCount(), 512);
        EXPECT_EQ(spriteMesh::mesh()->getMaxVerts(), 4 * 512);
        // A unit sprite 10 ahead has its corner 0, the top left, at (-1, 1, 10).
        EXPECT_TRUE(near(placedCorners(sprites[0])[0], {-1, 1, 10}))
            << "an earlier sprite draws into the new mesh";

        call("FreeEntity", sprites[3]);
        // Slots count down from 255, so sprites[3] held 252. Freeing it and creating another hands
        // 252 back.
        EXPECT_EQ(spriteAt(call<int>("CreateSprite", 0))->getSlot(), 252)
            << "a freed slot is taken again";
        call("ClearWorld", 1, 1, 1);
        // ClearWorld frees every sprite, and with the last one the shared mesh is released and the
        // slot count drops to 0.
        EXPECT_EQ(spriteMesh::mesh(), nullptr);
        EXPECT_EQ(spriteMesh::slotCount(), 0);
        call("CreateSprite", 0);
        EXPECT_EQ(spriteMesh::slotCount(), 256);
        // After the fresh mesh, the sprite made just above takes 255, the one made here takes 254,
        // and its copy takes 253.
        const int copy = call<int>("CopyEntity", call<int>("CreateSprite", 0), 0);
        EXPECT_NE(spriteAt(copy), nullptr) << "a copy is a sprite with a slot of its own";
        EXPECT_EQ(spriteAt(copy)->getSlot(), 253);
    });
}

TEST(SpriteCommands, HandleRotationScaleAndWindingShapeTheQuad) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int sprite = call<int>("CreateSprite", 0);
        call("PositionEntity", sprite, 0.0f, 0.0f, 10.0f, 0);
        // Corners 0, 1 and 2 run top left, top right and bottom right, so corner 2 of a unit quad
        // is (1, -1, 10).
        EXPECT_TRUE(near(placedCorners(sprite)[2], {1, -1, 10}));

        // A handle of (-1, 1) is the quad's top left corner, so that corner moves onto the
        // sprite's position.
        call("HandleSprite", sprite, -1.0f, 1.0f);
        EXPECT_TRUE(near(placedCorners(sprite)[0], {0, 0, 10})) << "top left at the position";
        // Each setting is reset before the next one, so every check sees only one change.
        call("HandleSprite", sprite, 0.0f, 0.0f);

        // The scale multiplies the unit half-size, so x 2 and y 3 put the top right corner at (2,
        // 3).
        call("ScaleSprite", sprite, 2.0f, 3.0f);
        EXPECT_TRUE(near(placedCorners(sprite)[1], {2, 3, 10}));
        call("ScaleSprite", sprite, 1.0f, 1.0f);

        call("RotateSprite", sprite, 90.0f);
        // A 90 degree turn moves the top left corner to the bottom left. The looser tolerance
        // allows for sine and cosine rounding.
        EXPECT_TRUE(near(placedCorners(sprite)[0], {-1, -1, 10}, 1e-4f));
        call("RotateSprite", sprite, 0.0f);

        placedCorners(sprite, true);
        // The pointer is taken once, and the values are compared again after the next placement.
        // Each placement therefore rewrites the slot's six indices in place: mirrored reverses
        // both triangles' winding.
        const uint16_t* indices =
            spriteMesh::mesh()->getIndices() + 6 * spriteAt(sprite)->getSlot();
        EXPECT_EQ(std::vector<int>(indices, indices + 6), (std::vector<int>{0, 2, 1, 0, 3, 2}));
        placedCorners(sprite, false);
        EXPECT_EQ(std::vector<int>(indices, indices + 6), (std::vector<int>{0, 1, 2, 0, 2, 3}));

        call("PositionEntity", sprite, 0.0f, 0.0f, -10.0f, 0);
        spriteAt(sprite)->beginRender(1);
        EXPECT_FALSE(spriteAt(sprite)->placeQuad(camera, view, false)) << "behind the camera";
    });
}

TEST(SpriteCommands, ViewModesTurnTheQuad) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int sprite = call<int>("CreateSprite", 0);
        call("PositionEntity", sprite, 0.0f, 0.0f, 10.0f, 0);
        // A 90 degree turn about y would show the quad edge on if the quad kept the sprite's own
        // orientation.
        call("TurnEntity", sprite, 0.0f, 90.0f, 0.0f, 0);
        // Mode 1 faces the camera whatever the sprite's own turn.
        EXPECT_TRUE(near(placedCorners(sprite)[1], {1, 1, 10}, 1e-4f));
        // Mode 2 keeps the sprite's own turn: seen edge on, its x runs along z.
        call("SpriteViewMode", sprite, 2);
        const Vector edgeOn = placedCorners(sprite)[1];
        EXPECT_NEAR(edgeOn.x, 0, 1e-4f);
        // Edge on, corner 1's x collapses to 0, and its unit half-width shows up as 1 along z, on
        // one side of 10 or the other.
        EXPECT_NEAR(std::fabs(edgeOn.z - 10), 1, 1e-4f);
        // Mode 3 faces along the view direction with the sprite's own up.
        call("SpriteViewMode", sprite, 3);
        EXPECT_TRUE(near(placedCorners(sprite)[1], {1, 1, 10}, 1e-4f));
        // Mode 4 turns the sprite's own orientation by the camera's heading (none here).
        call("SpriteViewMode", sprite, 4);
        // The camera is unturned, so mode 4 gives the same corner as mode 2.
        EXPECT_TRUE(near(placedCorners(sprite)[1], edgeOn, 1e-4f));
    });
}

TEST(SpriteCommands, ATweenedFrameStartsFromTheValuesLastDrawn) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int sprite = call<int>("CreateSprite", 0);
        call("PositionEntity", sprite, 0.0f, 0.0f, 10.0f, 0);
        // Records the current state, at scale 1, as the starting point for the next tweened
        // placement.
        spriteAt(sprite)->capture();
        call("ScaleSprite", sprite, 5.0f, 5.0f);
        spriteAt(sprite)->beginRender(0.5f);
        ASSERT_TRUE(spriteAt(sprite)->placeQuad(camera, view, false));
        const DeviceVertex* v = spriteMesh::mesh()->lock(false) + 4 * spriteAt(sprite)->getSlot();
        EXPECT_FLOAT_EQ(v[1].x, 3) << "halfway from 1 to 5";
        spriteMesh::mesh()->unlock();
        // No capture comes between the two placements, yet the second one starts from the 3 just
        // drawn. Placement itself therefore moves the starting values.
        spriteAt(sprite)->beginRender(0.5f);
        ASSERT_TRUE(spriteAt(sprite)->placeQuad(camera, view, false));
        v = spriteMesh::mesh()->lock(false) + 4 * spriteAt(sprite)->getSlot();
        EXPECT_FLOAT_EQ(v[1].x, 4) << "halfway from 3 to 5";
        spriteMesh::mesh()->unlock();
    });
}

// The cast assumes that the 3D modes opened by these tests give the scene a RecordingDevice.
RecordingDevice* recorder() { return static_cast<RecordingDevice*>(currentScene->getDevice()); }

// Each draw of a RenderWorld as the slot it drew and whether the Z-buffer was on.
std::vector<std::string> drawsOfAFrame() {
    // Drops earlier calls, so that only this frame's calls are parsed.
    recorder()->take();
    call("RenderWorld", 1.0f);
    std::vector<std::string> draws;
    // Z starts as on. Each draw is tagged with the last ZEnable line seen before it.
    bool z = true;
    for (const std::string& line : recorder()->take()) {
        if (line.rfind("ZEnable=", 0) == 0) z = line != "ZEnable=0";
        if (line.rfind("draw ", 0) == 0) {
            // Each slot has 4 vertices, so the first vertex divided by 4 gives the slot: first
            // vertex 1020 is slot 255.
            const int firstVertex = std::stoi(line.substr(5));
            draws.push_back("slot " + std::to_string(firstVertex / 4) + (z ? " z" : " no z"));
        }
    }
    return draws;
}

int spriteAtDistance(float distance) {
    const int sprite = call<int>("CreateSprite", 0);
    call("PositionEntity", sprite, 0.0f, 0.0f, distance, 0);
    return sprite;
}

std::string slotOf(int sprite) { return "slot " + std::to_string(spriteAt(sprite)->getSlot()); }

TEST(SpritesInRenderWorld, AreDrawnByOrderThenOpaqueThenAlphaFarthestFirst) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        call("CreateCamera", 0);
        // Made in this order, the sprites take slots 255 down to 250. Slot numbers alone therefore
        // do not give the draw order.
        const int last = spriteAtDistance(5), first = spriteAtDistance(50);
        const int opaque = spriteAtDistance(30);
        const int nearAlpha = spriteAtDistance(10), farAlpha = spriteAtDistance(20);
        // Behind the camera, so it is culled and never drawn.
        spriteAtDistance(-10);
        call("EntityOrder", first, 1);
        // The positive order is drawn first and the negative order last, both without Z. The rest
        // are drawn between them with Z.
        call("EntityOrder", last, -1);
        // Full-bright sprites are opaque until given alpha.
        call("EntityAlpha", nearAlpha, 0.5f);
        call("EntityAlpha", farAlpha, 0.5f);
        // The alpha sprites come after the opaque one, the one at 20 before the one at 10.
        EXPECT_EQ(drawsOfAFrame(),
                  (std::vector<std::string>{slotOf(first) + " no z", slotOf(opaque) + " z",
                                            slotOf(farAlpha) + " z", slotOf(nearAlpha) + " z",
                                            slotOf(last) + " no z"}));
        EXPECT_EQ(call<int>("TrisRendered"), 10) << "two triangles a sprite; none behind";
        EXPECT_EQ(recorder()->renderStates[stateZWriteEnable], 0u);
    });
}

TEST(SpritesInRenderWorld, AreFullBright) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int sprite = call<int>("CreateSprite", 0);
        // Bit value 1 of fx is set on a fresh sprite's brush with no command asking for it.
        EXPECT_EQ(spriteAt(sprite)->getBrush().getRenderState().fx & 1, 1);
    });
}

TEST(EntityInViewOfAMesh, TestsTheCornersOfItsBounds) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int camera = call<int>("CreateCamera", 0);
        const int cube = call<int>("CreateCube", 0);
        struct Case {
            float x;
            int inView;
        };
        // The left plane runs through x = -z; the cube reaches 1 to each side, so its near
        // corner at z = 11 is in view while its centre is not.
        for (const Case& c : {Case{-10.5f, 1}, Case{-11.9f, 1}, Case{-12.5f, 0}}) {
            call("PositionEntity", cube, c.x, 0.0f, 10.0f, 0);
            EXPECT_EQ(call<int>("EntityInView", cube, camera), c.inView) << c.x;
        }
    });
}

// Sprites loaded from a picture in a scratch folder of their own.
class LoadSprite : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        // A 4 by 4 picture in which the first pixel differs from the other fifteen, written before
        // each test in its scratch folder.
        TestImage picture{4, 4, std::vector<uint32_t>(16, 0x80FF0000)};
        picture.pixels[0] = 0x00000000;
        ASSERT_TRUE(writePngRgba("puff.png", picture));
    }
    // Passes the file name as text, and parent 0 when there is no parent.
    static int load(const std::string& file, int flags, int parent = 0) {
        return call<int>("LoadSprite", text(file), flags, parent);
    }
};

TEST_F(LoadSprite, TheTextureFlagsChooseHowTheSpriteBlends) {
    struct Case {
        int flags;
        int blend;
        bool alphaTest;
    };
    // Colour alone gives blend 3, and adding alpha gives blend 1. Masking gives blend 0 with alpha
    // testing, with or without alpha.
    const Case cases[] = {
        {canvasColor, 3, false},
        {canvasColor | canvasAlpha, 1, false},
        {canvasColor | canvasMasked, 0, true},
        {canvasColor | canvasAlpha | canvasMasked, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        withAndWithoutDebugger([&](bool) {
            open3DModeWithTextures();
            const int parent = call<int>("CreatePivot", 0);
            const int sprite = load("puff.png", c.flags, parent);
            ASSERT_NE(sprite, 0);
            ASSERT_NE(spriteAt(sprite), nullptr);
            EXPECT_EQ(call<int>("GetParent", sprite), parent);
            const RenderState& state = spriteAt(sprite)->getBrush().getRenderState();
            EXPECT_EQ(state.blend, c.blend);
            // The 0x2000 bit of fx tracks alpha testing across these cases.
            EXPECT_EQ((state.fx & 0x2000) != 0, c.alphaTest);
            EXPECT_EQ(state.fx & 1, 1) << "full-bright";
            // Only the first texture layer holds the picture, 4 pixels wide, and the canvas
            // carries the mask flag from the load.
            ASSERT_NE(state.layers[0].canvas, nullptr);
            EXPECT_EQ(state.layers[0].canvas->getWidth(), 4);
            EXPECT_EQ(state.layers[0].canvas->getFlags() & canvasMasked, c.flags & canvasMasked);
            EXPECT_EQ(state.layers[1].canvas, nullptr);
        });
    }
}

TEST_F(LoadSprite, APictureThatCannotBeLoadedMakesNoSprite) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithTextures();
        const int parent = call<int>("CreatePivot", 0);
        EXPECT_EQ(load("missing.png", 1, parent), 0);
        // A failed load leaves no child under the parent.
        EXPECT_EQ(call<int>("CountChildren", parent), 0);
        // No slot was taken, so the shared sprite mesh was never built.
        EXPECT_EQ(spriteMesh::slotCount(), 0) << "no slot taken";
    });
}

TEST_F(LoadSprite, ADebuggerChecksTheModeAndTheParent) {
    // Without any 3D mode, the debugger reports it.
    expectCheckedOnlyWithADebugger([] { load("missing.png", 1); }, "3D Graphics mode not set");
    expectCheckedOnlyWithADebugger(
        [] {
            open3DModeWithMeshes();
            // Handle 12345 names no entity.
            load("missing.png", 1, 12345);
        },
        "Parent entity does not exist");
}

// Without a debugger a handle of the wrong kind is trusted, as in every 3D command.
TEST(SpriteCommands, ADebuggerChecksTheKind) {
    const BodyRun run = runBody(
        [] {
            open3DModeWithMeshes();
            // A camera handle reaches RotateSprite, and the debugger rejects it as not a model.
            call("RotateSprite", call<int>("CreateCamera", 0), 10.0f);
        },
        true);
    EXPECT_EQ(run.errors, std::vector<std::string>{"error Entity is not a model"});
}

} // namespace
