// Created textures, the drawing settings of a texture and the matrix they make, and
// textures without frames.

#include "core/boundary/object_handle.h"
#include "materials_world.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/materials/materials.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <set>

namespace {

using TextureCommands = MaterialsTest;

// CreateTexture fits sizes to powers of two, so 100 x 50 becomes 128 x 64, while 16 and 8 x 32
// stay. Its canvases get canvasTexture plus the flags asked for, with canvasMasked bringing colour
// and alpha, and nothing from filters.
TEST_F(TextureCommands, CreatedTexturesHaveTheirFramesAndNoName) {
    struct Case {
        int width, height, flags, frames;
        int textureWidth, textureHeight, canvasFlags;
    };
    const Case cases[] = {
        {100, 50, 0, 3, 128, 64, canvasTexture},
        {16, 16, canvasMasked, 1, 16, 16, canvasTexture | canvasMasked | canvasColor | canvasAlpha},
        {8, 32, canvasCubeMap | canvasAlpha, 2, 8, 32, canvasTexture | canvasCubeMap | canvasAlpha},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0, flags = 0, frames = 0, entries = 0, outside = -1;
        std::set<int> buffers;
        std::string name = "?";
        runAsProgram([&] {
            openMode3D();
            const int before = command<int>("ActiveTextures");
            const int texture = command<int>("CreateTexture", c.width, c.height, c.flags, c.frames);
            entries = command<int>("ActiveTextures") - before;
            width = command<int>("TextureWidth", texture);
            height = command<int>("TextureHeight", texture);
            name = take(command<RuntimeString*>("TextureName", texture));
            // Frames are counted by asking for buffers until one is 0. Each frame's canvas goes
            // into a set, so two frames sharing one canvas would show as a smaller set. flags
            // keeps the last frame's flags.
            while (const int buffer = command<int>("TextureBuffer", texture, frames)) {
                buffers.insert(buffer);
                flags = objectOfHandle<gxCanvas>(buffer)->getFlags();
                ++frames;
            }
            // A negative frame number is outside and answers 0.
            outside = command<int>("TextureBuffer", texture, -1);
        });
        EXPECT_EQ(width, c.textureWidth);
        EXPECT_EQ(height, c.textureHeight);
        EXPECT_EQ(flags, c.canvasFlags) << "no filters for created textures";
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(buffers.size(), size_t(c.frames)) << "a canvas each";
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(name, "");
        EXPECT_EQ(entries, 1);
    }
}

TEST_F(TextureCommands, BlendAndCoordsAreStored) {
    int blend = 0, coords = 0, defaultBlend = 0, defaultCoords = -1;
    runAsProgram([&] {
        openMode3D();
        const int handle = command<int>("CreateTexture", 8, 8, 0, 1);
        const Texture* texture = objectOfHandle<Texture>(handle);
        defaultBlend = texture->getBlend();
        defaultCoords = texture->getCoords();
        // Blend 3 is stored as layerAdd and coords 1 as given. The defaults read before them are
        // layerMultiply and 0.
        command("TextureBlend", handle, 3);
        command("TextureCoords", handle, 1);
        blend = texture->getBlend();
        coords = texture->getCoords();
    });
    EXPECT_EQ(defaultBlend, layerMultiply);
    EXPECT_EQ(defaultCoords, 0);
    EXPECT_EQ(blend, layerAdd);
    EXPECT_EQ(coords, 1);
}

// The program scales, turns and moves the texture on the surface; the matrix maps
// surface coordinates into the texture: scale 1 / s, rotation by -degrees, position by
// -offset.
TEST_F(TextureCommands, ScaleRotationAndPositionMakeTheTextureMatrix) {
    struct Case {
        const char* what;
        std::function<void(int)> set;
        float m[3][2]; // the first two columns of the first three rows
    };
    const Case cases[] = {
        {"scale",
         [](int t) { command("ScaleTexture", t, 2.0f, 4.0f); },
         {{0.5f, 0}, {0, 0.25f}, {0, 0}}},
        {"rotate 90", [](int t) { command("RotateTexture", t, 90.0f); }, {{0, 1}, {-1, 0}, {0, 0}}},
        {"position",
         [](int t) { command("PositionTexture", t, 0.25f, 0.5f); },
         {{1, 0}, {0, 1}, {-0.25f, -0.5f}}},
        {"all three",
         [](int t) {
             command("PositionTexture", t, 1.0f, 2.0f);
             command("RotateTexture", t, 90.0f);
             command("ScaleTexture", t, 2.0f, 2.0f);
         },
         {{0, 0.5f}, {-0.5f, 0}, {-1, -2}}},
    };
    for (const Case& c : cases) {
        bool noneAtFirst = false;
        // The matrix is zeroed first, so a run that stops before copying it fails the comparisons.
        DeviceMatrix matrix{};
        runAsProgram([&] {
            openMode3D();
            const int handle = command<int>("CreateTexture", 8, 8, 0, 1);
            const Texture* texture = objectOfHandle<Texture>(handle);
            // A new texture has no matrix until one of these settings is made.
            noneAtFirst = texture->getMatrix() == nullptr;
            c.set(handle);
            ASSERT_NE(texture->getMatrix(), nullptr);
            matrix = *texture->getMatrix();
        });
        EXPECT_TRUE(noneAtFirst) << c.what;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column)
                EXPECT_NEAR(matrix.m[row][column], c.m[row][column], 1e-6f)
                    << c.what << " row " << row << " column " << column;
            // Only the first two columns carry the 2D mapping. The last two columns are zero apart
            // from m[3][3], which is 1.
            EXPECT_EQ(matrix.m[row][2], 0) << c.what;
            EXPECT_EQ(matrix.m[row][3], 0) << c.what;
        }
        EXPECT_EQ(matrix.m[3][3], 1) << c.what;
    }
}

// A texture whose canvases could not be made has no frame to measure or set: it answers
// 0 and ignores what needs a frame.
TEST_F(TextureCommands, ATextureWithoutFramesAnswersZero) {
    int handle = 0, width = -1, height = -1, buffer = -1, entries = -1;
    std::string name = "?";
    EXPECT_TRUE(runsThrough([&] {
        openMode3D();
        const int before = command<int>("ActiveTextures");
        handle = command<int>("CreateTexture", 8, 8, 0, 0);
        width = command<int>("TextureWidth", handle);
        height = command<int>("TextureHeight", handle);
        buffer = command<int>("TextureBuffer", handle, 0);
        name = take(command<RuntimeString*>("TextureName", handle));
        command("SetCubeFace", handle, 2);
        command("SetCubeMode", handle, 3);
        command("ScaleTexture", handle, 2.0f, 2.0f);
        entries = command<int>("ActiveTextures") - before;
        command("FreeTexture", handle);
    }));
    EXPECT_NE(handle, 0) << "returned even without frames";
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(buffer, 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(entries, 1);
}

// With a debugger, a frame count of 0 or -1 ends the run with this error, unlike the run without
// one above.
TEST_F(TextureCommands, ADebuggerRefusesTextureFrameCountsBelowOne) {
    for (int frames : {0, -1}) {
        const auto events = runAsProgram([&] {
            openMode3D();
            command<int>("CreateTexture", 8, 8, 0, frames);
        });
        EXPECT_THAT(events, endedWith("Illegal number of texture frames")) << frames;
    }
}

// SetCubeMode and SetCubeFace act on frame 0's canvas. Red drawn on face 3 is read back there,
// while face 0 stays 0.
TEST_F(TextureCommands, CubeFaceAndModeReachFrameZero) {
    int mode = 0;
    uint32_t face3 = 0, face0 = 0;
    runAsProgram([&] {
        openMode3D();
        const int handle = command<int>("CreateTexture", 8, 8, canvasCubeMap, 1);
        gxCanvas* cube = objectOfHandle<gxCanvas>(command<int>("TextureBuffer", handle, 0));
        command("SetCubeMode", handle, 3);
        mode = cube->getCubeMode();
        command("SetCubeFace", handle, 3);
        cube->setColor(opaqueRed);
        cube->rect(0, 0, 8, 8, true);
        face3 = rgbAt(cube, 4, 4);
        command("SetCubeFace", handle, 0);
        face0 = rgbAt(cube, 4, 4);
    });
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(face3, 0xFF0000u);
    EXPECT_EQ(face0, 0u) << "another face";
}

// FreeTexture of handle 0 does nothing, so only the created texture leaves the count. The second
// free of the same handle is an error under a debugger. Without one, the run goes on to its end.
TEST_F(TextureCommands, FreeingTwiceIsCaughtOnlyByADebugger) {
    int entries = -1;
    const auto freeTwice = [&] {
        openMode3D();
        const int before = command<int>("ActiveTextures");
        const int handle = command<int>("CreateTexture", 8, 8, 0, 1);
        command("FreeTexture", 0);
        command("FreeTexture", handle);
        entries = command<int>("ActiveTextures") - before;
        command("FreeTexture", handle);
    };
    EXPECT_THAT(runAsProgram(freeTwice), endedWith("Texture does not exist"));
    EXPECT_EQ(entries, 0);
    // entries is set back to -1 so that the second run must set it again for the check below to
    // pass.
    entries = -1;
    EXPECT_TRUE(runsThrough(freeTwice));
    EXPECT_EQ(entries, 0);
}

// Drawing goes on after the texture whose frame was the current buffer goes: the front
// buffer takes over, as it does for an image frame, while a texture that still shares the
// frames keeps them current.
TEST_F(TextureCommands, TheFrontBufferBecomesCurrentWhenTheCurrentTexturesFramesGo) {
    // This case list runs each case both with and without a debugger. Cls must draw on whatever
    // buffer is current after the free and still end the run cleanly.
    writePicture("shared.png", filled(8, 8, 0xFF00FF00));
    struct Case {
        const char* name;
        std::function<void(int texture)> free;
        bool frontBecomesCurrent;
    };
    const Case cases[] = {
        {"FreeTexture", [](int texture) { command("FreeTexture", texture); }, true},
        {"ClearWorld of the textures", [](int) { command("ClearWorld", 0, 0, 1); }, true},
        {"FreeTexture of one of two sharing handles",
         [](int texture) {
             // A second load of the same file with the same flags shares the entry, so freeing the
             // first handle leaves the frames, and the buffer stays current.
             command<int>("LoadTexture", text("shared.png"), 1);
             command("FreeTexture", texture);
         },
         false},
    };
    for (const Case& c : cases) {
        for (bool debugger : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (debugger ? " with a debugger" : ""));
            int texture = 0, buffer = 0, current = 0, front = 0;
            const auto body = [&] {
                openMode3D();
                texture = command<int>("LoadTexture", text("shared.png"), 1);
                buffer = command<int>("TextureBuffer", texture, 0);
                call("SetBuffer", buffer);
                c.free(texture);
                current = call<int>("GraphicsBuffer");
                front = call<int>("FrontBuffer");
                call("Cls");
            };
            if (debugger)
                EXPECT_THAT(runAsProgram(body), endedCleanly());
            else
                EXPECT_TRUE(runsThrough(body));
            ASSERT_NE(buffer, 0);
            EXPECT_EQ(current, c.frontBecomesCurrent ? front : buffer);
        }
    }
}

} // namespace
