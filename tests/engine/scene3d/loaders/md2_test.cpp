// MD2 models: the reader on files the tests write, and the commands as a program calls
// them on a 3D mode whose device records its calls.

#include "command_test_support.h"
#include "core/boundary/debug_flag.h"
#include "md2_files.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/loaders/md2_model.h"
#include "scene3d/loaders/md2_normals.h"
#include "scene3d/loaders/md2_reader.h"
#include "scene3d/render/frustum.h"
#include "scene3d/render/render_context.h"
#include "scene3d/world/command_frame.h"
#include "scene_test_support.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Follows a command handle through its entity and model to the MD2 object; nothing is checked on
// the way, so the handle must name a live MD2 entity.
MD2* md2At(int handle) { return entityAt(handle)->getModel()->getMD2(); }

// Each pair is checked once, since other runs only below index, so the 162 entries take 13041
// distance checks; any two entries closer than 0.1 fail, which also catches a repeated entry.
TEST(MD2Normals, TheTableHolds162DistinctUnitNormalsOnReorderedAxes) {
    for (int index = 0; index < md2NormalCount; ++index) {
        EXPECT_NEAR(md2Normal(index).length(), 1, 2e-6f) << index;
        for (int other = 0; other < index; ++other)
            EXPECT_GT(md2Normal(index).distance(md2Normal(other)), 0.1f) << index << " " << other;
    }
    // The file's (-0.525731, 0, 0.850651) and (0, 0, -1), with (x, y, z) read as (y, z, x).
    EXPECT_TRUE(near(md2Normal(0), {0, 0.850651f, -0.525731f}));
    EXPECT_TRUE(near(md2Normal(84), {0, -1, 0}));
}

TEST(MD2Reader, MergesCornerPairsAndReordersTheAxes) {
    // md2Square(3) writes a four-vertex square with three frames and four texture coordinates; the
    // reader makes one output vertex per distinct pairing of vertex and texture coordinate, so a
    // new pairing grows the vertex count.
    MD2Spec spec = md2Square(3);
    // A corner that names vertex 1 with another texture coordinate is a vertex of its own.
    spec.texCoords.push_back({32, 16});
    // The corners (1, 4), (3, 3) and (2, 2) give output vertices 4, 3 and 2: only the first
    // pairing is new, which is why the third triangle's indices are 4, 3, 2 and the vertex count
    // is 5.
    spec.triangles.push_back({{1, 3, 2}, {4, 3, 2}});
    // The scale is given on the file's axes, so after reordering it reads (3, 4, 2).
    spec.frames[2].scale = {2, 3, 4};
    MD2Data data;
    ASSERT_TRUE(readMD2(md2Bytes(spec), data));

    EXPECT_EQ(data.frames.size(), 3u);
    EXPECT_EQ(data.vertexCount(), 5);
    EXPECT_EQ(data.triangles, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 4, 3, 2}));
    // Texture coordinates are divided by the skin size: the added {32, 16} comes out as (0.5,
    // 0.25), the fifth pair.
    EXPECT_EQ(data.texCoords, (std::vector<float>{0, 0, 1, 0, 0, 0.5f, 1, 0.5f, 0.5f, 0.25f}));
    // File vertex 3 is (1, f, 1) in frame f (scaled by (2, 3, 4) in frame 2): reordered
    // (f, 1, 1).
    const MD2FrameData& last = data.frames[2];
    EXPECT_EQ(last.scale, Vector(3, 4, 2));
    // Frame 2 stands at height 2 on the file's y, which becomes the first component after
    // reordering.
    EXPECT_EQ(last.translation, Vector(2, 0, 0));
    EXPECT_TRUE(near(data.frames[1].position(data.frames[1].vertices[3]), {1, 1, 1}));
    EXPECT_TRUE(near(last.position(last.vertices[3]), {2, 4, 2}));
    // A copied vertex keeps the normal index of the file vertex it came from.
    EXPECT_EQ(last.vertices[4].normal, 1) << "output vertex 4 is file vertex 1";
    // The bounds span every frame: frame 0's corner gives the minimum at the origin and frame 2's
    // scaled vertex 3 gives the maximum (2, 4, 2).
    EXPECT_TRUE(near(data.bounds.minimum, {0, 0, 0}));
    EXPECT_TRUE(near(data.bounds.maximum, {2, 4, 2}));
}

// The skins are not read, so a skin size of 0 leaves a sound model: its coordinates on
// that axis are 0, the other axis as usual.
TEST(MD2Reader, ASkinSizeOfZeroGivesTextureCoordinatesOfZero) {
    for (const bool zeroWidth : {true, false}) {
        SCOPED_TRACE(zeroWidth ? "width 0" : "height 0");
        MD2Spec spec = md2Square(1);
        (zeroWidth ? spec.skinWidth : spec.skinHeight) = 0;
        MD2Data data;
        ASSERT_TRUE(readMD2(md2Bytes(spec), data));
        MD2Data plain;
        ASSERT_TRUE(readMD2(md2Bytes(md2Square(1)), plain));
        ASSERT_EQ(data.texCoords.size(), plain.texCoords.size());
        // Even entries are u and odd ones v, so with width 0 the even entries must be 0 and the
        // odd ones equal the plain file's, and the other way round for height 0.
        for (size_t i = 0; i < data.texCoords.size(); ++i)
            EXPECT_EQ(data.texCoords[i], (i % 2 == 0) == zeroWidth ? 0 : plain.texCoords[i]) << i;
    }
}

TEST(MD2Reader, FilesWhosePartsDisagreeAreRefused) {
    const auto none = [](MD2Spec&) {};
    const auto asWritten = [](std::vector<uint8_t>&) {};
    // Each case damages one thing, either the spec before it is written or the bytes after, and
    // leaves the other step as a no-op.
    struct Case {
        const char* name;
        std::function<void(MD2Spec&)> described;
        std::function<void(std::vector<uint8_t>&)> written;
    };
    // With md2Square(2) there are 4 vertices, 4 texture coordinates and 2 frames, so an index of 4
    // or a frame count of 3 is just past the end, and normal 162 is one past the table's last
    // entry, 161.
    const Case cases[] = {
        {"version 7", [](MD2Spec& s) { s.version = 7; }, asWritten},
        {"bad magic", none, [](std::vector<uint8_t>& b) { b[3] = '3'; }},
        {"triangle vertex out of range", [](MD2Spec& s) { s.triangles[1].vertices[2] = 4; },
         asWritten},
        {"triangle texture coordinate out of range",
         [](MD2Spec& s) { s.triangles[0].texCoords[0] = 4; }, asWritten},
        {"normal index past the table", [](MD2Spec& s) { s.frames[1].vertices[2][3] = 162; },
         asWritten},
        {"frame offset past the end", none,
         [](std::vector<uint8_t>& b) { patch32(b, md2FrameOffset, 1u << 30); }},
        {"negative triangle offset", none,
         [](std::vector<uint8_t>& b) { patch32(b, md2TriangleOffset, 0xFFFFFFF0u); }},
        {"texture coordinates past the end", none,
         [](std::vector<uint8_t>& b) { patch32(b, md2TexCoordCount, 100000); }},
        {"more frames than the file holds", none,
         [](std::vector<uint8_t>& b) { patch32(b, md2FrameCount, 3); }},
        {"more vertices than the frames hold", none,
         [](std::vector<uint8_t>& b) { patch32(b, md2VertexCount, 0x40000000); }},
        {"a negative triangle count", none,
         [](std::vector<uint8_t>& b) { patch32(b, md2TriangleCount, 0xFFFFFFFFu); }},
        {"truncated", none, [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"header only", none, [](std::vector<uint8_t>& b) { b.resize(67); }},
        {"a negative skin width", [](MD2Spec& s) { s.skinWidth = -64; }, asWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MD2Spec spec = md2Square(2);
        c.described(spec);
        std::vector<uint8_t> bytes = md2Bytes(spec);
        c.written(bytes);
        MD2Data data;
        // A refused read must also leave data without frames.
        EXPECT_FALSE(readMD2(bytes, data));
        EXPECT_TRUE(data.frames.empty());
    }
    MD2Data data;
    // The same spec read undamaged succeeds, so each refusal above comes from its damage alone.
    EXPECT_TRUE(readMD2(md2Bytes(md2Square(2)), data)) << "the undamaged file";
}

class MD2Commands : public InScratchFolder {
protected:
    // Writes the model and loads it as a program would.
    static int load(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The file goes into the scratch folder under the given name before LoadMD2 reads it by
        // that name; the last argument is the parent entity, and a refused file gives handle 0.
        writeFile(name, std::string(bytes.begin(), bytes.end()));
        return call<int>("LoadMD2", new RuntimeString(name), 0);
    }
};

// A camera at the origin looking along +z.
RenderContext cameraAtTheOrigin() {
    RenderContext context;
    // The world frustum copies the camera's, which matches a camera left untransformed at the
    // origin; a model at z 50 falls inside it and one at z -50 does not.
    context.cameraFrustum = Frustum(1, 100, 2, 2);
    context.worldFrustum = context.cameraFrustum;
    return context;
}

// The draw calls the device recorded during one flush, and the mesh's vertices as they stood
// afterwards.
struct DrawnPose {
    std::vector<std::string> draws;
    std::vector<DeviceVertex> vertices;
};

DrawnPose drawPose(int handle) {
    MD2* md2 = md2At(handle);
    // The model goes through beginRender, beginCamera and render before its opaque queue is
    // flushed to the recording device.
    md2->beginRender(1);
    EXPECT_TRUE(md2->beginCamera({0, 0, 0}));
    md2->render(cameraAtTheOrigin());
    auto* device = static_cast<RecordingDevice*>(currentScene->getDevice());
    // Drops the calls recorded so far, so the next take holds only what the flush issued.
    device->take();
    md2->flushQueue(currentScene, Model::opaqueQueue);
    DrawnPose pose;
    // rfind at position 0 matches only calls that start with "draw ", dropping every other
    // recorded call.
    for (const std::string& call : device->take())
        if (call.rfind("draw ", 0) == 0) pose.draws.push_back(call);
    // Copies vertexCount vertices from the locked mesh and unlocks it right after.
    const DeviceVertex* v = md2->getGxMesh()->lock(false);
    pose.vertices.assign(v, v + md2->getData().vertexCount());
    md2->getGxMesh()->unlock();
    return pose;
}

// The frame height of the square (its frames lie at heights 0, 1, 2 ... on the file's y,
// which the model's x becomes) drawn now.
float drawnHeight(int handle) { return drawPose(handle).vertices.at(0).x; }

TEST_F(MD2Commands, TheGeneratedModelLoadsAndDrawsItsFrames) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int md2 = load("square.md2", md2Bytes(md2Square(5)));
        ASSERT_NE(md2, 0);
        // A fresh model reports the file's 5 frames as its length and stands still at time 0.
        EXPECT_EQ(call<int>("MD2AnimLength", md2), 5);
        EXPECT_EQ(call<int>("MD2Animating", md2), 0);
        EXPECT_EQ(call<float>("MD2AnimTime", md2), 0);

        call("PositionEntity", md2, 0.0f, 0.0f, 50.0f, 0);
        const DrawnPose pose = drawPose(md2);
        // One draw call; its 4 and 6 match the square's vertex count and the index count checked
        // below.
        EXPECT_EQ(pose.draws, std::vector<std::string>{"draw 0 4 6"});
        ASSERT_EQ(pose.vertices.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const DeviceVertex& v = pose.vertices[k];
            // Vertex k sits at (0, k>>1, k&1) in frame 0: for k = 2 that is (0, 1, 0), with
            // texture coordinate (0, 0.5) and table normal 2.
            EXPECT_TRUE(near({v.x, v.y, v.z}, {0, float(k >> 1), float(k & 1)}));
            EXPECT_TRUE(near({v.nx, v.ny, v.nz}, md2Normal(k)));
            EXPECT_EQ(v.u0, float(k & 1));
            EXPECT_EQ(v.v0, 0.5f * (k >> 1));
            // The second texture set is zero and the colour white for every vertex.
            EXPECT_EQ(v.u1, 0);
            EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
        }
        // The mesh holds the reader's 0,1,2 and 2,1,3 with the second and third index of each
        // triangle swapped.
        const uint16_t* indices = md2At(md2)->getGxMesh()->getIndices();
        EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6),
                  (std::vector<uint16_t>{0, 2, 1, 2, 3, 1}))
            << "each triangle wound the other way round";

        call("PositionEntity", md2, 0.0f, 0.0f, -50.0f, 0);
        EXPECT_TRUE(drawPose(md2).draws.empty()) << "behind the camera";

        const int copy = call<int>("CopyEntity", md2, 0);
        // A copy shares the original's GX mesh instead of getting its own, and it still answers
        // after the original is freed.
        EXPECT_EQ(md2At(copy)->getGxMesh(), md2At(md2)->getGxMesh());
        call("FreeEntity", md2);
        EXPECT_EQ(call<int>("MD2AnimLength", copy), 5) << "the copy keeps the shared file";
    });
}

TEST_F(MD2Commands, FilesThatAreNoModelGiveNoEntity) {
    // Each file is refused for its own reason: version 7, a vertex count of 2 that puts the
    // square's indices 2 and 3 out of range, no frames at all, and no file.
    MD2Spec version7 = md2Square(2);
    version7.version = 7;
    std::vector<uint8_t> badIndex = md2Bytes(md2Square(2));
    patch32(badIndex, md2VertexCount, 2);
    withAndWithoutDebugger([&](bool) {
        open3DModeWithMeshes();
        EXPECT_EQ(load("seven.md2", md2Bytes(version7)), 0);
        EXPECT_EQ(load("index.md2", badIndex), 0);
        EXPECT_EQ(load("empty.md2", md2Bytes(md2Square(0))), 0) << "a model without frames";
        EXPECT_EQ(call<int>("LoadMD2", new RuntimeString("missing.md2"), 0), 0);
    });
}

TEST_F(MD2Commands, TheCommandsCheckTheirEntityWithADebugger) {
    const std::vector<uint8_t> square = md2Bytes(md2Square(2));
    // The file exists, so in every case below the failure comes from the mode or entity checks and
    // not from a missing file.
    writeFile("square.md2", std::string(square.begin(), square.end()));
    struct Case {
        const char* message;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"3D Graphics mode not set",
         [] {
             // The call runs only while debugFlag() is set, so the run without a debugger makes no
             // call at all; each case uses the same guard.
             if (debugFlag()) call<int>("LoadMD2", new RuntimeString("square.md2"), 0);
         }},
        {"Parent entity does not exist",
         [] {
             open3DModeWithMeshes();
             const int pivot = call<int>("CreatePivot", 0);
             // The pivot is freed before use, so its handle names an entity that no longer exists.
             call("FreeEntity", pivot);
             if (debugFlag()) call<int>("LoadMD2", new RuntimeString("square.md2"), pivot);
         }},
        {"Entity is not a model",
         [] {
             open3DModeWithMeshes();
             const int pivot = call<int>("CreatePivot", 0);
             if (debugFlag()) call("AnimateMD2", pivot, 1, 1.0f, 0, 9999, 0.0f);
         }},
        {"Entity is not an MD2 Model",
         [] {
             open3DModeWithMeshes();
             // A plane is a model but not an MD2, which is what the fourth message names.
             const int plane = call<int>("CreatePlane", 1, 0);
             if (debugFlag()) call<int>("MD2Animating", plane);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectCheckedOnlyWithADebugger(c.body, c.message);
    }
}

// What the model shows after a number of UpdateWorld(1) calls.
struct Shown {
    float time;
    int animating;
    int frameA, frameB;
};

TEST_F(MD2Commands, AnimateMD2RunsItsModes) {
    struct Step {
        // The updates are counted from the previous look, not from the start.
        int updates; // before the look
        Shown shown;
    };
    struct Case {
        const char* name;
        int frames;
        int mode;
        float speed;
        int first, last;
        std::vector<Step> steps;
    };
    // Traces: a loop over 0..10 takes 10 steps, frame 10 counting as frame 0, so time 9 blends 9
    // into 0 and the next update wraps to 0; ping-pong at speed -1 starts at 9; frames -5..500
    // clamp to 0..39, a loop of 39 steps, so 40 updates leave time 1; at speed 25 on 0..10 the
    // loop shows 25 mod 10 = 5, then 50 mod 10 = 0; a 9999 last frame on 198 frames clamps to 197.
    const Case cases[] = {
        {"a swapped range loops forward, blending the last-but-one frame into the first",
         40,
         1,
         1,
         10,
         0,
         {{0, {0, 1, 0, 0}}, {3, {3, 1, 3, 4}}, {6, {9, 1, 9, 0}}, {1, {0, 1, 0, 1}}}},
        {"ping-pong from the end bounces at both ends",
         40,
         2,
         -1,
         0,
         9,
         {{0, {9, 1, 0, 0}},
          {9, {0, 1, 0, 1}},
          {1, {1, 1, 1, 2}},
          {8, {9, 1, 9, 9}},
          {1, {8, 1, 8, 9}}}},
        {"once stops on the last frame",
         40,
         3,
         1,
         0,
         9999,
         {{38, {38, 1, 38, 39}}, {1, {39, 0, 39, 39}}, {5, {39, 0, 39, 39}}}},
        {"the default last frame of a 198-frame file is 197",
         198,
         3,
         1,
         0,
         9999,
         {{200, {197, 0, 197, 197}}}},
        {"speed 0 stops at once on the first frame", 40, 1, 0, 7, 12, {{0, {7, 0, 7, 7}}}},
        {"a one-frame range stops at once", 40, 1, 1, 5, 5, {{0, {5, 0, 5, 5}}, {3, {5, 0, 5, 5}}}},
        {"frames outside the file are clamped to it",
         40,
         1,
         1,
         -5,
         500,
         {{0, {0, 1, 0, 0}}, {40, {1, 1, 1, 2}}}},
        {"a step longer than the range loops round again",
         40,
         1,
         25,
         0,
         10,
         {{1, {5, 1, 5, 6}}, {1, {0, 1, 0, 1}}}},
        {"a step longer than the range stops ping-pong within it",
         40,
         2,
         25,
         0,
         10,
         {{1, {0, 1, 0, 1}}}},
        {"a step past the end of a backward once stops on the first frame",
         40,
         3,
         -50,
         20,
         30,
         {{1, {20, 0, 20, 21}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "frames" + std::to_string(c.frames) + ".md2";
        const std::vector<uint8_t> bytes = md2Bytes(md2Square(c.frames));
        withAndWithoutDebugger([&](bool) {
            open3DModeWithMeshes();
            const int md2 = load(file, bytes);
            ASSERT_NE(md2, 0);
            // The arguments after the handle are mode, speed, first and last frame, and transition
            // length, which is 0 here; the case names show modes 1, 2 and 3 as loop, ping-pong and
            // once.
            call("AnimateMD2", md2, c.mode, c.speed, c.first, c.last, 0.0f);
            int step = 0;
            for (const Step& s : c.steps) {
                SCOPED_TRACE(++step);
                for (int i = 0; i < s.updates; ++i) call("UpdateWorld", 1.0f);
                // Exact float comparison works because every expected time is a whole number.
                EXPECT_EQ(call<float>("MD2AnimTime", md2), s.shown.time);
                EXPECT_EQ(call<int>("MD2Animating", md2), s.shown.animating);
                EXPECT_EQ(md2At(md2)->getFrameA(), s.shown.frameA);
                EXPECT_EQ(md2At(md2)->getFrameB(), s.shown.frameB);
            }
        });
    }
}

TEST_F(MD2Commands, ATransitionBlendsFromThePoseShownAndHoldsTheTime) {
    const std::vector<uint8_t> bytes = md2Bytes(md2Square(40));
    withAndWithoutDebugger([&](bool) {
        open3DModeWithMeshes();
        const int md2 = load("square.md2", bytes);
        call("PositionEntity", md2, 0.0f, 0.0f, 50.0f, 0);
        call("AnimateMD2", md2, 1, 1.0f, 2, 8, 0.0f);
        call("UpdateWorld", 1.0f);
        // After one update of a loop from 2 the time is 3, and the square's frame 3 is drawn at
        // height 3.
        EXPECT_EQ(drawnHeight(md2), 3);

        // Over 4 updates from frame 3 to frame 20; the time stands at 20 meanwhile.
        call("AnimateMD2", md2, 1, 1.0f, 20, 30, 4.0f);
        // The transition counts as animating before any update, and the pose shown stays the one
        // it starts from.
        EXPECT_EQ(call<int>("MD2Animating", md2), 1);
        EXPECT_EQ(drawnHeight(md2), 3);
        for (int update = 1; update <= 3; ++update) {
            call("UpdateWorld", 1.0f);
            EXPECT_EQ(call<float>("MD2AnimTime", md2), 20);
            EXPECT_EQ(call<int>("MD2Animating", md2), 1);
            // Each update moves the pose a quarter of the 17 frames from 3 to 20: 7.25, 11.5, then
            // 15.75.
            EXPECT_NEAR(drawnHeight(md2), 3 + 17 * 0.25f * update, 1e-4f);
        }
        call("UpdateWorld", 1.0f);
        EXPECT_EQ(call<float>("MD2AnimTime", md2), 21) << "the loop runs on from the last step";
        EXPECT_EQ(md2At(md2)->getMode(), MD2::loop);
        EXPECT_EQ(drawnHeight(md2), 21);

        // A transition started during another starts from the pose shown then.
        call("AnimateMD2", md2, 0, 1.0f, 0, 0, 2.0f);
        call("UpdateWorld", 1.0f);
        // Halfway from 21 to frame 0 after one of two updates gives 10.5.
        EXPECT_EQ(drawnHeight(md2), 10.5f);
        call("AnimateMD2", md2, 1, 1.0f, 30, 35, 2.0f);
        EXPECT_EQ(drawnHeight(md2), 10.5f);
        call("UpdateWorld", 1.0f);
        // Halfway from 10.5 to 30 gives 10.5 + 19.5 / 2 = 20.25.
        EXPECT_EQ(drawnHeight(md2), 20.25f);
        EXPECT_EQ(call<int>("MD2Animating", md2), 1);
        call("UpdateWorld", 1.0f);
        // The update that ends the transition also advances the loop from 30, as the first
        // transition did from 20.
        EXPECT_EQ(call<float>("MD2AnimTime", md2), 31);

        // A transition to a stopped pose ends stopped.
        call("AnimateMD2", md2, 1, 0.0f, 12, 12, 2.0f);
        EXPECT_EQ(call<int>("MD2Animating", md2), 1) << "a transition counts";
        call("UpdateWorld", 1.0f);
        call("UpdateWorld", 1.0f);
        EXPECT_EQ(call<int>("MD2Animating", md2), 0);
        // Speed 0 on the one-frame range 12..12 leaves the model stopped once both transition
        // updates are done.
        EXPECT_EQ(drawnHeight(md2), 12);

        // A program's mode never starts a transition by itself.
        call("AnimateMD2", md2, 0x8001, 1.0f, 0, 10, 0.0f);
        // The mode reads back as MD2::loop, and with no update run the pose stays at 12.
        EXPECT_EQ(md2At(md2)->getMode(), MD2::loop);
        EXPECT_EQ(drawnHeight(md2), 12);
    });
}

} // namespace
