// The material commands of models, run as a program calls them.

#include "command_test_support.h"
#include "core/boundary/object_handle.h"
#include "entities/drawn_model.h"
#include "media/canvas/canvas_flags.h"
#include "recording_device.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/device/gx_scene.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/materials/texture.h"
#include "scene3d/world/command_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A model made as the model commands make theirs, known to the entity checks.
int drawnModel() { return placeNewEntity(new DrawnModel, nullptr); }

// Casts the entity's model to DrawnModel, so it holds only for handles made by drawnModel.
DrawnModel* modelAt(int handle) { return static_cast<DrawnModel*>(entityAt(handle)->getModel()); }

// Reads the state of the model's own brush, which the material commands write. This is not the
// render brush that is built per camera. It is returned by reference, so each call sees the state
// as it is now.
const RenderState& brushState(int model) { return modelAt(model)->getBrush().getRenderState(); }

// Every material command, given an entity handle.
const std::vector<std::pair<const char*, std::function<void(int)>>> materialCommands = {
    {"PaintEntity",
     [](int e) { call("PaintEntity", e, call<int>("CreateBrush", 9.0f, 9.0f, 9.0f)); }},
    {"EntityColor", [](int e) { call("EntityColor", e, 1.0f, 2.0f, 3.0f); }},
    {"EntityAlpha", [](int e) { call("EntityAlpha", e, 0.5f); }},
    {"EntityShininess", [](int e) { call("EntityShininess", e, 0.5f); }},
    {"EntityTexture",
     [](int e) {
         // The final 1 gives the texture a single frame, as the 2 in
         // EntityTextureFillsTheSlotWithTheFrame gives two; the trailing 0, 0 are the frame and
         // the slot.
         call("EntityTexture", e, call<int>("CreateTexture", 4, 4, canvasColor, 1), 0, 0);
     }},
    {"EntityBlend", [](int e) { call("EntityBlend", e, 3); }},
    {"EntityFX", [](int e) { call("EntityFX", e, 1); }},
    {"EntityAutoFade", [](int e) { call("EntityAutoFade", e, 1.0f, 2.0f); }},
};

TEST(ModelCommands, OnlyModelsTakeAMaterialAndOnlyADebuggerSaysSo) {
    // Each command meets two bad entities: a pivot the checks know, and a model they do not.
    for (const auto& [name, command] : materialCommands) {
        SCOPED_TRACE(name);
        // The failing body runs with and without a debugger; only the debugger run is expected to
        // report the message.
        expectCheckedOnlyWithADebugger(
            [&command] {
                open3DMode();
                // A pivot is a known entity with no model, so the refusal comes from the model
                // check.
                command(call<int>("CreatePivot", 0));
            },
            "Entity is not a model");
        expectCheckedOnlyWithADebugger(
            [&command] {
                open3DMode();
                // This model is made with new and never placed through placeNewEntity. It is a
                // real DrawnModel, yet the checks do not know its handle, so the existence check
                // fires before the model check.
                command(handleOf(static_cast<Entity*>(new DrawnModel)));
            },
            "Entity does not exist");
    }
}

TEST(ModelCommands, ABrushOrTextureHandleIsCheckedAfterTheModel) {
    const struct {
        const char* name;
        std::function<void(int)> command;
        const char* message;
    } cases[] = {
        {"a brush never issued",
         [](int e) {
             // A brush on the stack has a handle, but CreateBrush never issued it.
             const Brush stray;
             call("PaintEntity", e, handleOf(&stray));
         },
         "Brush does not exist"},
        {"brush 0", [](int e) { call("PaintEntity", e, 0); }, "Brush does not exist"},
        {"a texture never issued",
         [](int e) {
             const Texture stray;
             call("EntityTexture", e, handleOf(&stray), 0, 0);
         },
         "Texture does not exist"},
        {"texture 0", [](int e) { call("EntityTexture", e, 0, 0, 0); }, "Texture does not exist"},
    };
    // Each bad brush or texture handle is tried twice, once on a real model and once on a pivot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCheckedOnlyWithADebugger(
            [&c] {
                open3DMode();
                // On a real model the entity passes, so the brush or texture check is the one that
                // reports.
                c.command(drawnModel());
            },
            c.message);
        expectCheckedOnlyWithADebugger(
            [&c] {
                open3DMode();
                // On a pivot the model check fires first, so the bad brush or texture is never
                // reached.
                c.command(call<int>("CreatePivot", 0));
            },
            "Entity is not a model");
    }
}

TEST(ModelCommands, TheMaterialCommandsSetTheModelsBrush) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int model = drawnModel();
        // Colours are taken in 0 to 255 and stored divided by 255: 255 gives 1, 128 gives about
        // 0.502 and 0 gives 0.
        call("EntityColor", model, 255.0f, 128.0f, 0.0f);
        call("EntityShininess", model, 0.75f);
        // The fx value is stored as given, here the OR of two flag bits.
        call("EntityFX", model, fxFullBright | fxNoFog);
        EXPECT_FLOAT_EQ(brushState(model).red, 1);
        EXPECT_NEAR(brushState(model).green, 0.502f, 1e-3f);
        EXPECT_FLOAT_EQ(brushState(model).blue, 0);
        EXPECT_FLOAT_EQ(brushState(model).shininess, 0.75f);
        EXPECT_EQ(brushState(model).fx, fxFullBright | fxNoFog);
        // Colour, shininess and fx leave the blend at its opaque start.
        EXPECT_EQ(brushState(model).blend, blendOpaque);
        // An alpha below 1 switches the blend to alpha without any EntityBlend call.
        call("EntityAlpha", model, 0.5f);
        EXPECT_FLOAT_EQ(brushState(model).alpha, 0.5f);
        EXPECT_EQ(brushState(model).blend, blendAlpha) << "see-through";
        call("EntityAlpha", model, 1.0f);
        // The blend number picks the mode: 2 gives blendMultiply, while 3 is the added blend of
        // the queue test.
        call("EntityBlend", model, 2);
        EXPECT_EQ(brushState(model).blend, blendMultiply);
    });
}

TEST(ModelCommands, APaintedModelSharesTheBrushUntilEitherSideChanges) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int model = drawnModel(), other = drawnModel();
        // Red 255 is stored as 1, so the checks below compare against 1 and 0.
        const int brush = call<int>("CreateBrush", 255.0f, 0.0f, 0.0f);
        call("BrushShininess", brush, 0.5f);
        // Painting copies the brush state into each model; both models get the same values.
        call("PaintEntity", model, brush);
        call("PaintEntity", other, brush);
        EXPECT_FLOAT_EQ(brushState(model).red, 1);
        EXPECT_FLOAT_EQ(brushState(model).green, 0);
        EXPECT_FLOAT_EQ(brushState(model).shininess, 0.5f);
        // The brush is recoloured green after painting, and the model stays red.
        call("BrushColor", brush, 0.0f, 255.0f, 0.0f);
        EXPECT_FLOAT_EQ(brushState(model).red, 1) << "a later change of the brush stays its own";
        // Recolouring one painted model leaves the other painted model red.
        call("EntityColor", model, 0.0f, 0.0f, 255.0f);
        EXPECT_FLOAT_EQ(brushState(other).red, 1) << "and so does a change of one model";
        // Freeing the brush takes nothing from the models: each keeps the shininess it was painted
        // with.
        call("FreeBrush", brush);
        EXPECT_FLOAT_EQ(brushState(other).shininess, 0.5f) << "the model keeps its copy";
    });
}

TEST(ModelCommands, GetEntityBrushGivesAFreshHandleOfTheModelsBrush) {
    withAndWithoutDebugger([](bool debugger) {
        open3DMode();
        const int model = drawnModel();
        call("EntityColor", model, 0.0f, 255.0f, 0.0f);
        // Each call issues a new brush handle holding a copy of the model's brush. The caller
        // frees each one, as the two FreeBrush calls below do.
        const int first = call<int>("GetEntityBrush", model);
        const int second = call<int>("GetEntityBrush", model);
        ASSERT_NE(first, 0);
        EXPECT_NE(first, second) << "a new handle each time";
        // Recolouring the returned brush changes only that brush, so the model stays green.
        call("BrushColor", first, 255.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(brushState(model).green, 1) << "the model keeps its own brush";
        call("FreeBrush", first);
        call("FreeBrush", second);
        // Run only without a debugger, where a pivot has no model and the command returns handle
        // 0.
        if (!debugger) EXPECT_EQ(call<int>("GetEntityBrush", call<int>("CreatePivot", 0)), 0);
    });
}

TEST(ModelCommands, EntityTextureFillsTheSlotWithTheFrame) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int model = drawnModel();
        // The final 2 gives the texture two frames, so TextureBuffer can reach frame 1.
        const int texture = call<int>("CreateTexture", 4, 4, canvasColor, 2);
        // Turns the buffer handle of frame 1 into its canvas, for comparison with the slot
        // contents.
        gxCanvas* frame1 = objectOfHandle<gxCanvas>(call<int>("TextureBuffer", texture, 1));
        // The arguments are frame 1 and slot 2. Only slot 2 is filled, and slot 0 stays empty.
        call("EntityTexture", model, texture, 1, 2);
        EXPECT_EQ(brushState(model).layers[2].canvas, frame1);
        EXPECT_EQ(brushState(model).layers[0].canvas, nullptr);
        // Slots 8 and -1 lie outside the eight slots 0 to 7. The loop below finds frame 0's canvas
        // in no layer, so both calls wrote nothing.
        call("EntityTexture", model, texture, 0, 8);
        call("EntityTexture", model, texture, 0, -1);
        for (const RenderState::Layer& layer : brushState(model).layers)
            EXPECT_TRUE(!layer.canvas || layer.canvas == frame1) << "no slot outside the 8";
    });
}

// Without a debugger, what the checks would catch leaves everything as it was.
TEST(ModelCommands, WithoutADebuggerWhatIsNotThereIsIgnored) {
    // The false runs the body without a debugger, so no check stops any call.
    const BodyRun run = runBody(
        [] {
            open3DMode();
            const int plain = call<int>("CreatePivot", 0);
            // Every material command is run on the pivot, and none of them gives it a model.
            for (const auto& entry : materialCommands) entry.second(plain);
            EXPECT_EQ(entityAt(plain)->getModel(), nullptr);
            const int model = drawnModel();
            call("EntityColor", model, 0.0f, 255.0f, 0.0f);
            // Brush 0 and texture 0 are ignored: the green colour and the empty slot 0 survive.
            call("PaintEntity", model, 0);
            call("EntityTexture", model, 0, 0, 0);
            EXPECT_FLOAT_EQ(brushState(model).green, 1);
            EXPECT_EQ(brushState(model).layers[0].canvas, nullptr);
        },
        false);
    // No error was raised, and the body ran to its last line.
    EXPECT_TRUE(run.errors.empty());
    EXPECT_TRUE(run.ended);
}

TEST(ModelCommands, EntityAutoFadeFadesTheModelWithDistance) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int model = drawnModel();
        // The own alpha of 0.5 is what the fade scales.
        call("EntityAlpha", model, 0.5f);
        call("EntityAutoFade", model, 10.0f, 20.0f);
        // At z 15, halfway between near 10 and far 20, the fade factor is 1 - (15 - 10) / (20 -
        // 10) = 0.5, so 0.5 × 0.5 = 0.25.
        call("PositionEntity", model, 0.0f, 0.0f, 15.0f, 0);
        DrawnModel* drawn = modelAt(model);
        // A tween of 1 renders the model at its current place and alpha. The fade is applied when
        // the camera is met.
        ASSERT_TRUE(drawn->beginRender(1));
        ASSERT_TRUE(drawn->beginCamera({0, 0, 0}));
        EXPECT_FLOAT_EQ(drawn->getRenderBrush().getAlpha(), 0.25f);
        // Fading writes only the render brush, never the model's own brush.
        EXPECT_FLOAT_EQ(brushState(model).alpha, 0.5f);
        call("PositionEntity", model, 0.0f, 0.0f, 20.0f, 0);
        // At the far distance of 20 the model is hidden; beginCamera returns false.
        drawn->beginRender(1);
        EXPECT_FALSE(drawn->beginCamera({0, 0, 0}));
    });
}

// A surface's brush merged with the render brush is what a surface is drawn with: the
// model's colour tints it and its alpha decides its queue.
TEST(ModelCommands, TheRenderBrushTintsSurfacesAndPicksTheirQueue) {
    const struct {
        const char* name;
        std::function<void(int)> material;
        // Tells whether the surface must land in the alpha queue rather than the opaque one.
        bool blended;
    } cases[] = {
        {"as made", [](int) {}, false},
        {"see-through", [](int e) { call("EntityAlpha", e, 0.5f); }, true},
        {"added", [](int e) { call("EntityBlend", e, 3); }, true},
        {"forced alpha", [](int e) { call("EntityFX", e, fxForcedAlpha); }, true},
        {"painted see-through",
         [](int e) {
             const int brush = call<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
             call("BrushAlpha", brush, 0.25f);
             call("PaintEntity", e, brush);
         },
         true},
        {"full bright", [](int e) { call("EntityFX", e, fxFullBright); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withAndWithoutDebugger([&c](bool) {
            open3DMode();
            const int model = drawnModel();
            // The material is applied before the colour, so the colour applies in every case; the
            // painted brush's own white is overwritten.
            c.material(model);
            // 127.5 / 255 gives a green of 0.5.
            call("EntityColor", model, 255.0f, 127.5f, 0.0f);
            DrawnModel* drawn = modelAt(model);
            ASSERT_TRUE(drawn->beginRender(1));
            ASSERT_TRUE(drawn->beginCamera({0, 0, 0}));

            Brush surface;
            surface.setColor(0.5f, 1, 1);
            // Merging multiplies the two colours channel by channel: red 0.5 × 1 = 0.5, green 1 ×
            // 0.5 = 0.5 and blue 1 × 0 = 0.
            const Brush merged(surface, drawn->getRenderBrush());
            EXPECT_FLOAT_EQ(merged.getRenderState().red, 0.5f);
            EXPECT_FLOAT_EQ(merged.getRenderState().green, 0.5f);
            EXPECT_FLOAT_EQ(merged.getRenderState().blue, 0);

            // A mesh of four vertices and two triangles, made on the scene's device.
            gxMesh mesh(currentScene->getDevice(), 4, 2);
            // The arguments are the first vertex, the vertex count, the first triangle and the
            // triangle count, then the brush to draw with.
            drawn->enqueueBrush(&mesh, 0, 4, 0, 2, merged);
            // Each batch lands in exactly one queue. Alpha below 1, the added blend and forced
            // alpha send it to the alpha queue; full bright does not.
            EXPECT_EQ(drawn->isQueueEmpty(Model::alphaQueue), !c.blended);
            EXPECT_EQ(drawn->isQueueEmpty(Model::opaqueQueue), c.blended);
        });
    }
}

} // namespace
