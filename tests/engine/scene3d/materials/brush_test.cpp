// Brushes as the engine uses them: the blend they resolve to, the render state they give
// the scene, merging, copies that part on a change, and their order.

#include "materials_world.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/materials/materials.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>

namespace {

// Brushes hold textures, and textures canvases: every case runs in a 3D mode.
class Brushes : public MaterialsTest {
protected:
    // The body runs inside a program with the 3D mode open, and the run has to end cleanly; an
    // ASSERT in the body returns only from the body.
    void inMode3D(const std::function<void()>& body) {
        const auto events = runAsProgram([&] {
            openMode3D();
            body();
        });
        EXPECT_THAT(events, endedCleanly());
    }
};

// Factories for 8x8 textures with one frame, differing only in their canvas flags: alpha, none, or
// masked.
Texture transparentTexture() { return Texture(8, 8, canvasColor | canvasAlpha, 1); }
Texture opaqueTexture() { return Texture(8, 8, canvasColor, 1); }
Texture maskedTexture() { return Texture(8, 8, canvasMasked, 1); }

// The textures of a case, a letter a slot from slot 0: T transparent, O opaque, M masked,
// . none.
Texture textureOf(char kind) {
    // Any other character, '.' included, gives a default-constructed Texture for the slot.
    switch (kind) {
    case 'T': return transparentTexture();
    case 'O': return opaqueTexture();
    case 'M': return maskedTexture();
    default: return Texture();
    }
}

// What the table checks: an automatic blend (0) turns to alpha for alpha below 1, NaN, forced
// alpha, or a sole transparent texture; blend 1 stays alpha only with such a cause; 2 and 3 hold;
// other values pass through unchanged.
TEST_F(Brushes, BlendResolution) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int blend;
        float alpha;
        int fx;
        const char* textures;
        int resolved;
    };
    const Case cases[] = {
        {"defaults", 0, 1, 0, "", blendOpaque},
        {"half alpha", 0, 0.5f, 0, "", blendAlpha},
        {"alpha not a number", 0, nan, 0, "", blendAlpha},
        {"forced alpha", 0, 1, fxForcedAlpha, "", blendAlpha},
        {"multiply", 2, 1, 0, "", blendMultiply},
        {"add at half alpha", 3, 0.5f, 0, "", blendAdd},
        {"a value the scene ignores", 7, 1, 0, "", 7},
        {"one transparent texture", 0, 1, 0, "T", blendAlpha},
        {"one opaque texture", 0, 1, 0, "O", blendOpaque},
        {"one masked texture", 0, 1, 0, "M", blendOpaque},
        {"two transparent textures", 0, 1, 0, "TT", blendOpaque},
        {"two transparent textures, alpha blend", 1, 1, 0, "TT", blendAlpha},
        {"alpha blend, a later transparent texture", 1, 1, 0, "O.T", blendAlpha},
        {"alpha blend without transparent textures", 1, 1, 0, "O", blendOpaque},
        {"alpha blend at half alpha", 1, 0.5f, 0, "", blendAlpha},
        {"a transparent texture in slot 3 counts 4 textures", 0, 1, 0, "...T", blendOpaque},
    };
    inMode3D([&] {
        for (const Case& c : cases) {
            Brush brush;
            brush.setBlend(c.blend);
            brush.setAlpha(c.alpha);
            brush.setFX(c.fx);
            // Each character fills the slot of its index with frame 0; the loop stops at the
            // terminating zero, so "" sets nothing and "...T" fills slots 0 to 3.
            for (int slot = 0; c.textures[slot]; ++slot)
                brush.setTexture(slot, textureOf(c.textures[slot]), 0);
            EXPECT_EQ(brush.getBlend(), c.resolved) << c.what;
            // The blend the brush reports and the one in its render state have to agree.
            EXPECT_EQ(brush.getRenderState().blend, c.resolved) << c.what;
        }
    });
}

// Alpha 2 resolves like 1, and going from 0.7 to 0.5 keeps the alpha blend, so only crossing 1
// changes it: 0.5, 1, 0.7, 0.5, 2 give 1, 0, 1, 1, 0.
TEST_F(Brushes, AlphaChangesTheBlendOnlyAcrossOne) {
    std::vector<int> blends;
    inMode3D([&] {
        Brush brush;
        for (float alpha : {0.5f, 1.0f, 0.7f, 0.5f, 2.0f}) {
            brush.setAlpha(alpha);
            blends.push_back(brush.getBlend());
        }
    });
    EXPECT_EQ(blends, (std::vector<int>{1, 0, 1, 1, 0}));
}

// The alpha test flag follows a masked texture in slot 0: it survives a later setFX, is dropped
// when set by hand over an opaque texture, and is not added for slot 1.
TEST_F(Brushes, AMaskedFirstTextureTurnsTheAlphaTestOn) {
    int masked = 0, afterFx = 0, unmasked = -1, secondSlot = -1;
    inMode3D([&] {
        Brush brush;
        brush.setTexture(0, maskedTexture(), 0);
        masked = brush.getRenderState().fx;
        brush.setFX(fxFullBright);
        afterFx = brush.getRenderState().fx;
        Brush plain;
        plain.setTexture(0, opaqueTexture(), 0);
        plain.setFX(fxAlphaTest);
        unmasked = plain.getRenderState().fx;
        Brush later;
        later.setTexture(1, maskedTexture(), 0);
        secondSlot = later.getRenderState().fx;
    });
    EXPECT_EQ(masked, fxAlphaTest);
    EXPECT_EQ(afterFx, fxFullBright | fxAlphaTest) << "the next resolve sets it again";
    EXPECT_EQ(unmasked, 0);
    EXPECT_EQ(secondSlot, 0) << "only the first slot counts";
}

// Slots 0 and 1 stay empty, and the texture goes into slot 2 as frame 1 of two.
TEST_F(Brushes, TheRenderStateCarriesColourAndTheTexturesSettings) {
    RenderState state{};
    const DeviceMatrix* matrix = nullptr;
    gxCanvas* secondFrame = nullptr;
    inMode3D([&] {
        Texture texture(8, 8, canvasColor, 2);
        texture.setBlend(layerAdd);
        texture.setCoords(1);
        texture.setPosition(0.5f, 0);
        // These are pointers, so the layer is expected to point at the texture's own matrix and
        // canvas.
        matrix = texture.getMatrix();
        secondFrame = texture.getCanvas(1);
        Brush brush;
        brush.setColor(0.25f, 0.5f, 0.75f);
        brush.setShininess(0.5f);
        brush.setTexture(2, texture, 1);
        state = brush.getRenderState();
    });
    EXPECT_EQ(state.red, 0.25f);
    EXPECT_EQ(state.green, 0.5f);
    EXPECT_EQ(state.blue, 0.75f);
    EXPECT_EQ(state.shininess, 0.5f);
    // Alpha was never set, so the default of 1 comes through.
    EXPECT_EQ(state.alpha, 1);
    for (int slot : {0, 1}) {
        EXPECT_EQ(state.layers[slot].canvas, nullptr);
        EXPECT_EQ(state.layers[slot].blend, layerUnused) << "the scene skips the slot";
    }
    EXPECT_EQ(state.layers[2].canvas, secondFrame);
    EXPECT_EQ(state.layers[2].matrix, matrix);
    EXPECT_EQ(state.layers[2].blend, layerAdd);
    EXPECT_EQ(state.layers[2].coords, 1);
}

// Asking for frame 5 of a one-frame texture empties the slot; the brush then equals a new one, so
// the layer's blend is reset as well.
TEST_F(Brushes, AFrameTheTextureLacksLeavesTheSlotEmpty) {
    bool empty = false, sameAsNew = false;
    inMode3D([&] {
        Brush brush;
        brush.setTexture(1, opaqueTexture(), 0);
        // The slot first holds the texture with its blend, seen here as layerMultiply.
        ASSERT_EQ(brush.getRenderState().layers[1].blend, layerMultiply);
        brush.setTexture(1, opaqueTexture(), 5);
        empty = brush.getRenderState().layers[1].canvas == nullptr;
        sameAsNew = !(brush < Brush()) && !(Brush() < brush);
    });
    EXPECT_TRUE(empty);
    EXPECT_TRUE(sameAsNew) << "nothing is left of what the slot held";
}

TEST_F(Brushes, MergingTintsTheSurfaceBrushWithTheModelBrush) {
    RenderState merged{};
    int blend = -1;
    gxCanvas *a = nullptr, *c = nullptr, *d = nullptr;
    inMode3D([&] {
        const Texture ta = opaqueTexture(), tb = opaqueTexture(), tc = opaqueTexture(),
                      td = opaqueTexture();
        a = ta.getCanvas(0);
        c = tc.getCanvas(0);
        d = td.getCanvas(0);
        Brush surface;
        surface.setColor(1, 0, 0);
        surface.setShininess(0.25f);
        surface.setFX(fxFullBright);
        surface.setTexture(0, ta, 0);
        surface.setTexture(1, tb, 0);
        Brush model;
        model.setColor(0.5f, 0.5f, 0.5f);
        model.setAlpha(0.5f);
        model.setShininess(0.5f);
        model.setFX(fxFlatShading);
        model.setTexture(1, tc, 0);
        model.setTexture(2, td, 0);
        const Brush both(surface, model);
        // Merged alpha 0.5 makes the automatic blend resolve to alpha.
        blend = both.getBlend();
        merged = both.getRenderState();
    });
    EXPECT_EQ(merged.red, 0.5f);
    EXPECT_EQ(merged.green, 0);
    EXPECT_EQ(merged.blue, 0);
    EXPECT_EQ(merged.alpha, 0.5f);
    EXPECT_EQ(blend, blendAlpha);
    EXPECT_EQ(merged.shininess, 0.75f);
    EXPECT_EQ(merged.fx, fxFullBright | fxFlatShading);
    EXPECT_EQ(merged.layers[0].canvas, a);
    EXPECT_EQ(merged.layers[1].canvas, c) << "the model's texture takes the slot";
    EXPECT_EQ(merged.layers[2].canvas, d);
}

// With blend 3 in the first brush, an automatic second blend (0) keeps add, while a second blend
// of 2 gives multiply.
TEST_F(Brushes, MergingTakesTheSecondBlendUnlessItIsAutomatic) {
    std::vector<int> blends;
    inMode3D([&] {
        for (int second : {0, 2}) {
            Brush first, model;
            first.setBlend(3);
            model.setBlend(second);
            blends.push_back(Brush(first, model).getBlend());
        }
    });
    EXPECT_EQ(blends, (std::vector<int>{blendAdd, blendMultiply}));
}

// Whatever a copy shares with its original, a change to either copy, made by construction or by
// assignment, leaves the original as it was.
TEST_F(Brushes, ACopyPartsFromItsOriginalOnAChange) {
    RenderState original{}, copy{};
    float originalAlpha = 0, copyAlpha = 0;
    inMode3D([&] {
        Brush brush;
        brush.setColor(1, 0, 0);
        Brush shared = brush;
        Brush assigned;
        assigned = brush;
        shared.setColor(0, 1, 0);
        assigned.setAlpha(0.25f);
        original = brush.getRenderState();
        copy = shared.getRenderState();
        originalAlpha = brush.getAlpha();
        copyAlpha = assigned.getAlpha();
    });
    EXPECT_EQ(original.red, 1);
    EXPECT_EQ(original.green, 0);
    EXPECT_EQ(copy.red, 0);
    EXPECT_EQ(copy.green, 1);
    EXPECT_EQ(originalAlpha, 1);
    EXPECT_EQ(copyAlpha, 0.25f);
}

TEST_F(Brushes, ANewBrushHasTheDefaultsWhateverItsStorageHeldBefore) {
    std::vector<float> colours;
    int textures = -1;
    inMode3D([&] {
        // The 130 brushes are set up and destroyed before the fresh ones are made, so storage
        // those brushes used may be given out again.
        for (int i = 0; i < 130; ++i) {
            Brush used;
            used.setColor(0.1f, 0.2f, 0.3f);
            used.setTexture(0, opaqueTexture(), 0);
        }
        std::vector<Brush> fresh(130);
        textures = 0;
        for (const Brush& brush : fresh) {
            const RenderState& state = brush.getRenderState();
            // The sum is 4 only when red, green, blue and alpha are all at their default of 1.
            colours.push_back(state.red + state.green + state.blue + state.alpha);
            textures += state.layers[0].canvas != nullptr;
        }
    });
    EXPECT_THAT(colours, ::testing::Each(4.0f));
    EXPECT_EQ(textures, 0);
}

// Brushes are ordered as their render states are as bytes; brushes that render alike are
// equal, and a set of brushes keeps one of each.
TEST_F(Brushes, BrushesAreOrderedByTheirRenderStatesAsBytes) {
    size_t distinct = 0;
    bool equalColours = false, orderMatchesBytes = true, sameTexture = false, movedTexture = true;
    inMode3D([&] {
        Brush red, alsoRed, green, halfRed;
        red.setColor(1, 0, 0);
        alsoRed.setColor(1, 0, 0);
        green.setColor(0, 1, 0);
        halfRed.setColor(1, 0, 0);
        halfRed.setAlpha(0.5f);
        equalColours = !(red < alsoRed) && !(alsoRed < red);
        const Brush* all[] = {&red, &green, &halfRed};
        for (const Brush* a : all) {
            for (const Brush* b : all) {
                // Every pair is checked, each brush against itself included, so operator< has to
                // match the sign of a byte comparison of the two render states.
                const int bytes =
                    std::memcmp(&a->getRenderState(), &b->getRenderState(), sizeof(RenderState));
                orderMatchesBytes = orderMatchesBytes && ((*a < *b) == (bytes < 0));
            }
        }
        // red and alsoRed are equal, so the set keeps three brushes.
        distinct = std::set<Brush>{red, alsoRed, green, halfRed}.size();

        const Texture texture = opaqueTexture();
        // A copy of the texture in the second brush still leaves both brushes alike.
        Texture moved = texture;
        Brush one, other;
        one.setTexture(0, texture, 0);
        other.setTexture(0, moved, 0);
        sameTexture = !(one < other) && !(other < one);
        // The layer bytes include the matrix pointer; because the copies share one matrix,
        // positioning one copy leaves a brush of another copy equal to the first.
        moved.setPosition(0.5f, 0);
        const Texture separate(texture);
        Brush positioned;
        positioned.setTexture(0, separate, 0);
        movedTexture = !(positioned < one) && !(one < positioned);
    });
    EXPECT_TRUE(equalColours);
    EXPECT_TRUE(orderMatchesBytes);
    EXPECT_EQ(distinct, 3u);
    EXPECT_TRUE(sameTexture);
    EXPECT_TRUE(movedTexture) << "copies of one texture share its matrix";
}

// Both textures share one cached canvas, but each has its own matrix, so scaling one of them is
// enough to set the brushes apart.
TEST_F(Brushes, TexturesWithTheirOwnMatricesSetBrushesApart) {
    bool apart = false;
    inMode3D([&] {
        writePicture("tile.png", filled(4, 4, opaqueRed));
        Texture first("tile.png", 1), second("tile.png", 1);
        ASSERT_EQ(first.getCanvas(0), second.getCanvas(0)) << "one cache entry";
        Brush a, b;
        a.setTexture(0, first, 0);
        b.setTexture(0, second, 0);
        const bool alike = !(a < b) && !(b < a);
        second.setScale(2, 2);
        // apart requires the brushes to be alike before the scale and different after it.
        apart = alike && ((a < b) || (b < a));
    });
    EXPECT_TRUE(apart);
}

} // namespace
