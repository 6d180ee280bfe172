// The brush commands, and the freeing of every brush and texture when the world is
// cleared.

#include "core/boundary/object_handle.h"
#include "materials_world.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/materials/materials.h"

#include <gmock/gmock.h>

namespace {

using BrushCommands = MaterialsTest;

// Returns a reference into the live brush behind the handle, so each case copies the state inside
// the program run, while that brush still exists.
const RenderState& stateOf(int brush) { return objectOfHandle<Brush>(brush)->getRenderState(); }

TEST_F(BrushCommands, ColoursAreGivenFrom0To255) {
    RenderState made{}, changed{};
    runAsProgram([&] {
        openMode3D();
        const int brush = command<int>("CreateBrush", 255.0f, 127.5f, 0.0f);
        made = stateOf(brush);
        command("BrushColor", brush, 51.0f, 255.0f, 102.0f);
        command("BrushAlpha", brush, 0.5f);
        command("BrushShininess", brush, 0.25f);
        // Blend value 3 is expected to come back as blendAdd.
        command("BrushBlend", brush, 3);
        // The FX flags are expected back exactly as given, both bits together.
        command("BrushFX", brush, fxFullBright | fxNoFog);
        changed = stateOf(brush);
    });
    EXPECT_FLOAT_EQ(made.red, 1);
    EXPECT_FLOAT_EQ(made.green, 0.5f);
    EXPECT_FLOAT_EQ(made.blue, 0);
    EXPECT_EQ(made.alpha, 1);
    EXPECT_EQ(made.blend, blendOpaque);
    EXPECT_FLOAT_EQ(changed.red, 0.2f);
    EXPECT_FLOAT_EQ(changed.green, 1);
    EXPECT_FLOAT_EQ(changed.blue, 0.4f);
    EXPECT_EQ(changed.alpha, 0.5f);
    EXPECT_EQ(changed.shininess, 0.25f);
    EXPECT_EQ(changed.blend, blendAdd);
    EXPECT_EQ(changed.fx, fxFullBright | fxNoFog);
}

TEST_F(BrushCommands, TexturesGoIntoSlotsAndComeBackAsNewHandles) {
    gxCanvas *frame1 = nullptr, *slot3 = nullptr, *fetched = nullptr;
    // The -1 and "?" starting values cannot pass the checks below, so a run that stops before
    // setting them fails.
    int empty = 0, emptyWidth = -1, fetchedBlend = 0, entries = -1;
    std::string emptyName = "?";
    const auto events = runAsProgram([&] {
        openMode3D();
        // Texture counts are taken relative to this baseline, so textures the mode already holds
        // do not affect the result.
        const int before = command<int>("ActiveTextures");
        const int texture = command<int>("CreateTexture", 8, 8, canvasColor, 2);
        command("TextureBlend", texture, layerAdd);
        frame1 = objectOfHandle<gxCanvas>(command<int>("TextureBuffer", texture, 1));
        const int brush = command<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
        // The arguments are the brush, the texture, frame 1 and slot 3, which is why layer 3 is
        // expected to hold frame 1's canvas.
        command("BrushTexture", brush, texture, 1, 3);
        slot3 = stateOf(brush).layers[3].canvas;

        const int back = command<int>("GetBrushTexture", brush, 3);
        fetched = objectOfHandle<gxCanvas>(command<int>("TextureBuffer", back, 1));
        fetchedBlend = objectOfHandle<Texture>(back)->getBlend();
        // Slot 1 was never filled, yet a nonzero handle comes back, with width 0 and an empty
        // name.
        empty = command<int>("GetBrushTexture", brush, 1);
        emptyWidth = command<int>("TextureWidth", empty);
        emptyName = take(command<RuntimeString*>("TextureName", empty));
        command("FreeTexture", empty);
        command("FreeTexture", back);
        command("FreeTexture", texture);
        entries = command<int>("ActiveTextures") - before;
        command("FreeBrush", brush);
        entries += 10 * (command<int>("ActiveTextures") - before);
    });
    EXPECT_THAT(events, endedCleanly());
    EXPECT_EQ(slot3, frame1);
    EXPECT_EQ(fetched, frame1) << "the handle shares the slot's texture";
    EXPECT_EQ(fetchedBlend, layerAdd);
    EXPECT_NE(empty, 0) << "a handle without a texture behind it";
    EXPECT_EQ(emptyWidth, 0);
    EXPECT_EQ(emptyName, "");
    EXPECT_EQ(entries, 1) << "the brush keeps its texture until it goes";
}

// A brush has slots 0 to 7; another index, or no texture, changes nothing.
TEST_F(BrushCommands, SlotsOutsideTheBrushAndMissingTexturesAreIgnored) {
    int below = -1, above = -1;
    bool unchanged = false;
    // runsThrough runs the body without the debugger, so passing texture 0 here is not reported;
    // the next case runs the same call with the debugger.
    EXPECT_TRUE(runsThrough([&] {
        openMode3D();
        const int texture = command<int>("CreateTexture", 8, 8, 0, 1);
        const int brush = command<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
        command("BrushTexture", brush, texture, 0, 8);
        command("BrushTexture", brush, texture, 0, -1);
        command("BrushTexture", brush, 0, 0, 0);
        // A default brush is the reference; two brushes are taken as equal when neither orders
        // before the other.
        const Brush fresh;
        unchanged =
            !(*objectOfHandle<Brush>(brush) < fresh) && !(fresh < *objectOfHandle<Brush>(brush));
        // Unlike an empty slot inside 0 to 7, which gives a handle, an index outside the brush
        // gives 0.
        below = command<int>("GetBrushTexture", brush, -1);
        above = command<int>("GetBrushTexture", brush, 8);
    }));
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 0);
}

TEST_F(BrushCommands, ADebuggerHearsOfTexture0InABrush) {
    const auto events = runAsProgram([&] {
        openMode3D();
        command("BrushTexture", command<int>("CreateBrush", 255.0f, 255.0f, 255.0f), 0, 0, 0);
    });
    EXPECT_THAT(events, endedWith("Texture does not exist"));
}

// LoadBrush takes the file, the texture flags and two scale factors; a file that does not load
// gives 0.
TEST_F(BrushCommands, LoadBrushHoldsItsTextureAloneScaledAsAsked) {
    writePicture("grass.png", filled(4, 4, opaqueGreen));
    int missing = -1, entries = -1, afterFree = -1;
    uint32_t colour = 0;
    DeviceMatrix matrix{};
    bool plainHasNoMatrix = false;
    runAsProgram([&] {
        openMode3D();
        const int before = command<int>("ActiveTextures");
        missing = command<int>("LoadBrush", text("missing.png"), 1, 1.0f, 1.0f);
        const int plain = command<int>("LoadBrush", text("grass.png"), 1, 1.0f, 1.0f);
        const int scaled = command<int>("LoadBrush", text("grass.png"), 1, 2.0f, 4.0f);
        // With scales of 1 the layer carries no matrix.
        plainHasNoMatrix = stateOf(plain).layers[0].matrix == nullptr;
        // An ASSERT inside the lambda returns only from the body, which leaves the values below
        // unset and fails the checks that follow.
        ASSERT_NE(stateOf(scaled).layers[0].matrix, nullptr);
        // The matrix holds the reciprocals of the scales: 2 gives 0.5 and 4 gives 0.25.
        matrix = *stateOf(scaled).layers[0].matrix;
        // rgbAt drops the alpha byte, so only the picture's colour is compared.
        colour = rgbAt(stateOf(scaled).layers[0].canvas, 1, 1);
        // The loaded brushes are expected to add just one to ActiveTextures and, once freed, to
        // bring it back to the baseline.
        entries = command<int>("ActiveTextures") - before;
        command("FreeBrush", plain);
        command("FreeBrush", scaled);
        afterFree = command<int>("ActiveTextures") - before;
    });
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(plainHasNoMatrix);
    EXPECT_FLOAT_EQ(matrix.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(matrix.m[1][1], 0.25f);
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(afterFree, 0) << "the textures went with their brushes";
}

// With the debugger the run ends with "Brush does not exist"; without it every free returns,
// including the repeated one and the one of handle 0.
TEST_F(BrushCommands, FreeingTwiceIsCaughtOnlyByADebugger) {
    const auto freeTwice = [] {
        openMode3D();
        const int brush = command<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
        command("FreeBrush", 0);
        command("FreeBrush", brush);
        command("FreeBrush", brush);
    };
    EXPECT_THAT(runAsProgram(freeTwice), endedWith("Brush does not exist"));
    EXPECT_TRUE(runsThrough(freeTwice));
}

// What ClearWorld and the closing of the 3D world do with the issued handles.
TEST_F(BrushCommands, ClearingDeletesEveryIssuedBrushThenEveryTexture) {
    // The handles are kept outside the first run so that the later runs can try them again.
    int afterBrushes = -1, afterTextures = -1;
    std::vector<std::string> brushEvents, textureEvents;
    int brush = 0, texture = 0;
    const auto events = runAsProgram([&] {
        openMode3D();
        const int before = command<int>("ActiveTextures");
        texture = command<int>("CreateTexture", 8, 8, 0, 1);
        command<int>("CreateTexture", 8, 8, 0, 1);
        brush = command<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
        command("BrushTexture", brush, texture, 0, 0);
        command<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
        // Brushes are cleared first; both created textures stay counted, including the one a brush
        // held.
        clearBrushes();
        afterBrushes = command<int>("ActiveTextures") - before;
        // This call has to pass for the run to end cleanly, which shows the texture handle still
        // works after the brushes have gone.
        command<int>("TextureWidth", texture);
        clearTextures();
        afterTextures = command<int>("ActiveTextures") - before;
    });
    EXPECT_THAT(events, endedCleanly());
    EXPECT_EQ(afterBrushes, 2) << "textures stay";
    EXPECT_EQ(afterTextures, 0);
    // Each later run opens a fresh mode and passes a handle from the cleared run, which is then
    // reported as unknown.
    brushEvents = runAsProgram([&] {
        openMode3D();
        command("BrushAlpha", brush, 0.5f);
    });
    textureEvents = runAsProgram([&] {
        openMode3D();
        command<int>("TextureWidth", texture);
    });
    EXPECT_THAT(brushEvents, endedWith("Brush does not exist"));
    EXPECT_THAT(textureEvents, endedWith("Texture does not exist"));
}

} // namespace
