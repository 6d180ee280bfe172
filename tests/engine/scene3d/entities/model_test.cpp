// The drawing half of models: tweened alpha, auto-fade, the render brush and the batch
// queues, on a 3D mode whose device records instead of drawing.

#include "command_test_support.h"
#include "entities/drawn_model.h"
#include "recording_device.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/device/gx_scene.h"
#include "scene3d/world/command_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the body in a program with a 3D mode open, without a debugger: the Model
// operations run no checks.
template <typename Body> void inA3DMode(Body body) {
    // The false runs the body without a debugger, as the Model operations here are called
    // directly.
    const BodyRun run = runBody(
        [&] {
            open3DMode();
            body();
        },
        false);
    // The body must raise no error and must run to its end.
    EXPECT_TRUE(run.errors.empty());
    EXPECT_TRUE(run.ended);
}

TEST(ModelDrawing, TheAlphaIsTweenedFromTheCapturedOne) {
    const struct {
        const char* name;
        bool capture; // captured while the alpha is 1
        float alpha;  // then set
        float tween;
        float renderAlpha; // expected
        // What beginRender returns: in these cases, true only while the tweened alpha is above 0.
        bool drawn;
    } cases[] = {
        {"halfway from a capture at 1", true, 0.5f, 0.5f, 0.75f, true},
        {"never captured: from the initial 1", false, 0.5f, 0.5f, 0.75f, true},
        {"untweened", true, 0.5f, 1, 0.5f, true},
        {"at the capture", true, 0.25f, 0, 1, true},
        {"transparent", false, 0, 1, 0, false},
        {"fading out, not yet gone", true, 0, 0.5f, 0.5f, true},
        {"below nothing", false, -0.5f, 1, -0.5f, false},
    };
    // The render alpha is captured + (alpha - captured) × tween. For example, 1 + (0.5 - 1) × 0.5
    // = 0.75, and 1 + (0 - 1) × 0.5 = 0.5, which is still drawn. The -0.5 case shows the value is
    // not clamped at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so no earlier capture carries over.
        DrawnModel model;
        if (c.capture) model.capture();
        model.setAlpha(c.alpha);
        EXPECT_EQ(model.beginRender(c.tween), c.drawn);
        EXPECT_FLOAT_EQ(model.getRenderAlpha(), c.renderAlpha);
    }
}

TEST(ModelDrawing, ACaptureTakesTheAlphaOfThatMoment) {
    DrawnModel model;
    model.setAlpha(0.2f);
    model.capture();
    model.setAlpha(0.6f);
    model.beginRender(0.5f);
    // 0.2 + (0.6 - 0.2) × 0.5 = 0.4: the capture holds the 0.2 set before it, not the initial 1.
    EXPECT_FLOAT_EQ(model.getRenderAlpha(), 0.4f);
}

TEST(ModelDrawing, AutoFadeFadesBetweenNearAndFarAndHidesBeyond) {
    const struct {
        float distance;
        bool drawn;
        float alpha; // of the render brush
    } cases[] = {{5, true, 0.8f},   {10, true, 0.8f}, {15, true, 0.4f},
                 {19, true, 0.08f}, {20, false, 0},   {25, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        DrawnModel model;
        model.setAlpha(0.8f);
        model.setAutoFade(10, 20);
        // The distance lies along y here and along z in the command test, so the fade uses the
        // distance, not one axis.
        model.setLocalPosition({0, c.distance, 0});
        model.beginRender(1);
        EXPECT_EQ(model.beginCamera({0, 0, 0}), c.drawn);
        // The render brush is only meaningful for a drawn model, so hidden cases are not read.
        if (c.drawn) {
            EXPECT_NEAR(model.getRenderBrush().getAlpha(), c.alpha, 1e-6f);
        }
        EXPECT_FLOAT_EQ(model.getBrush().getAlpha(), 0.8f) << "the model's own brush is kept";
    }

    DrawnModel unfaded;
    unfaded.setLocalPosition({0, 0, 1e6f});
    unfaded.beginRender(1);
    // Without setAutoFade, even a model 1e6 away is drawn.
    EXPECT_TRUE(unfaded.beginCamera({0, 0, 0})) << "no fading unless asked for";
}

// Fading is measured to the tweened place the model is drawn at.
TEST(ModelDrawing, AutoFadeMeasuresToTheRenderPosition) {
    DrawnModel model;
    model.setAutoFade(10, 20);
    model.capture();
    model.setLocalPosition({0, 0, 30});
    // Tweening halfway from the capture at the origin to z 30 draws the model at z 15, so the
    // alpha is 1 × 0.5. Measured at 30, it would be hidden.
    model.beginRender(0.5f);
    ASSERT_TRUE(model.beginCamera({0, 0, 0}));
    EXPECT_FLOAT_EQ(model.getRenderBrush().getAlpha(), 0.5f);
}

TEST(ModelDrawing, TheRenderBrushIsRebuiltOnlyWhenTheMaterialOrTheFadedAlphaChanges) {
    DrawnModel model;
    model.setAutoFade(10, 20);
    model.beginRender(1);
    ASSERT_TRUE(model.beginCamera({0, 0, 0}));
    // handed records one alpha each time the render brush is built.
    EXPECT_EQ(model.handed, std::vector<float>{1}) << "built at the first camera";
    ASSERT_TRUE(model.beginCamera({0, 0, 0}));
    EXPECT_EQ(model.handed.size(), 1u) << "nothing changed";

    // A material change makes the next camera rebuild the render brush even at the same distance.
    model.setColor(0.5f, 0.25f, 0);
    ASSERT_TRUE(model.beginCamera({0, 0, 0}));
    ASSERT_EQ(model.handed.size(), 2u);
    EXPECT_FLOAT_EQ(model.getRenderBrush().getRenderState().green, 0.25f);

    // The model is at the origin and the camera at z 15, halfway through the fade, so the brush is
    // rebuilt with 0.5.
    ASSERT_TRUE(model.beginCamera({0, 0, 15}));
    ASSERT_EQ(model.handed.size(), 3u) << "faded";
    EXPECT_FLOAT_EQ(model.handed.back(), 0.5f);
    // The same faded alpha as before means no rebuild.
    ASSERT_TRUE(model.beginCamera({0, 0, 15}));
    EXPECT_EQ(model.handed.size(), 3u) << "the same fade";
    // Back inside near, the alpha returns to 1 and the brush is rebuilt once more.
    ASSERT_TRUE(model.beginCamera({0, 0, 0}));
    ASSERT_EQ(model.handed.size(), 4u) << "near again";
    EXPECT_FLOAT_EQ(model.handed.back(), 1);
}

TEST(ModelDrawing, ACopySharesTheMaterialUntilEitherSideChangesIt) {
    DrawnModel source;
    source.setColor(1, 0, 0);
    source.setAlpha(0.5f);
    // The capture holds alpha 0.5, and the clone carries it.
    source.capture();
    source.setAutoFade(3, 4);
    source.setWorldSpace(true);
    source.beginRender(1);
    ASSERT_TRUE(source.beginCamera({0, 0, 0}));

    // clone returns a new heap model that the caller deletes, as at the end of this test.
    DrawnModel* copy = source.clone();
    EXPECT_TRUE(copy->isAutoFading());
    EXPECT_TRUE(copy->isWorldSpace());
    copy->setAlpha(1);
    copy->beginRender(0.5f);
    // 0.5 + (1 - 0.5) × 0.5 = 0.75, from the source's captured 0.5.
    EXPECT_FLOAT_EQ(copy->getRenderAlpha(), 0.75f) << "tweened from the source's capture";
    // At 3.5, halfway through the copied fade from 3 to 4: after an untweened render at alpha 1,
    // the brush gets 1 × 0.5.
    copy->setLocalPosition({0, 0, 3.5f});
    copy->beginRender(1);
    ASSERT_TRUE(copy->beginCamera({0, 0, 0})) << "fades as the source does";
    // The copy's handed starts empty; the source's build at its own camera is not carried over.
    EXPECT_EQ(copy->handed.size(), 1u) << "its render brush is built at its first camera";
    EXPECT_FLOAT_EQ(copy->getRenderBrush().getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(copy->getBrush().getRenderState().red, 1) << "the shared colour";
    // Recolouring the copy leaves the source red. The copy's earlier alpha of 1 did not reach the
    // source either.
    copy->setColor(0, 1, 0);
    EXPECT_FLOAT_EQ(source.getBrush().getRenderState().red, 1);
    EXPECT_FLOAT_EQ(source.getBrush().getAlpha(), 0.5f);
    delete copy;
}

// The names of the draws on the device.
std::vector<std::string> drawsOf(std::vector<std::string> calls) {
    std::vector<std::string> draws;
    for (const std::string& call : calls)
        if (call.rfind("draw ", 0) == 0) draws.push_back(call);
    return draws;
}

TEST(ModelDrawing, BatchesGoToTheQueueOfTheirBlendAndAreDrawnLastQueuedFirst) {
    inA3DMode([] {
        auto* device = static_cast<RecordingDevice*>(currentScene->getDevice());
        // Room for the three batches below: twelve vertices and six triangles out of sixteen and
        // eight.
        gxMesh mesh(device, 16, 8);
        DrawnModel model;
        model.beginRender(1);
        ASSERT_TRUE(model.beginCamera({0, 0, 0}));
        // Brushes as made are white and opaque; only the blend or the colour is changed.
        Brush added, red;
        added.setBlend(blendAdd);
        red.setColor(1, 0, 0);

        // No brush is given here. The check after the flush shows this batch is drawn white.
        model.enqueue(&mesh, 0, 4, 0, 2);
        model.enqueueBrush(&mesh, 4, 4, 2, 2, red);
        // The added blend sends this batch to the alpha queue; the other two go to the opaque
        // queue.
        model.enqueueBrush(&mesh, 8, 4, 4, 2, added);
        EXPECT_FALSE(model.isQueueEmpty(Model::opaqueQueue));
        EXPECT_FALSE(model.isQueueEmpty(Model::alphaQueue));

        // Drops the calls recorded so far, so only the flush's calls are compared.
        device->take();
        model.flushQueue(currentScene, Model::opaqueQueue);
        // Opaque batches are drawn in reverse order of queueing; each 6 stands for the two
        // triangles of its batch.
        EXPECT_EQ(drawsOf(device->take()), (std::vector<std::string>{"draw 4 4 6", "draw 0 4 6"}));
        // The device keeps the material of the last draw: the white batch, queued first.
        EXPECT_EQ(device->material.diffuse.r, 1);
        EXPECT_EQ(device->material.diffuse.g, 1) << "the first queued, white, drawn last";
        EXPECT_TRUE(model.isQueueEmpty(Model::opaqueQueue));
        // Flushing one queue leaves the other one untouched.
        EXPECT_FALSE(model.isQueueEmpty(Model::alphaQueue)) << "the renderer draws it later";

        model.flushQueue(currentScene, Model::alphaQueue);
        EXPECT_EQ(drawsOf(device->take()), std::vector<std::string>{"draw 8 4 6"});
        EXPECT_TRUE(model.isQueueEmpty(Model::alphaQueue));
        // Three batches of two triangles make six.
        EXPECT_EQ(currentScene->getTrianglesDrawn(), 6);
    });
}

// Records come back to the pool as they are drawn, or with their model.
TEST(ModelDrawing, ManyBatchesComeAndGoThroughThePool) {
    inA3DMode([] {
        auto* device = static_cast<RecordingDevice*>(currentScene->getDevice());
        gxMesh mesh(device, 4, 2);
        for (int frame = 0; frame < 3; ++frame) {
            // Both models are destroyed at the end of each frame. Only drawn is flushed; dropped
            // ends with 300 queued records.
            DrawnModel drawn, dropped;
            // 300 batches per model each frame, over three frames, make the pool give and take
            // back many records.
            for (int i = 0; i < 300; ++i) {
                drawn.enqueue(&mesh, 0, 4, 0, 1);
                dropped.enqueue(&mesh, 0, 4, 0, 1);
            }
            device->take();
            drawn.flushQueue(currentScene, Model::opaqueQueue);
            EXPECT_EQ(drawsOf(device->take()).size(), 300u);
        }
    });
}

} // namespace
