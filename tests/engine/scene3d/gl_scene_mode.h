#pragma once

// One small windowed 3D mode on the engine's own GL device, open for a whole test binary:
// a process makes one GL context, so every case of the binary shares the mode.

#include "media/canvas/canvas_flags.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/window/gx_runtime.h"
#include "recording_debugger.h"
#include "scene3d/device/device.h"

#include <gtest/gtest.h>

struct GlSceneMode {
    RecordingDebugger debugger;
    gxRuntime* runtime = nullptr;
    gxGraphics* graphics = nullptr;
    gxScene* scene = nullptr;
};

// Opens the mode before the first case and closes it after the last. The graphics object
// becomes the module's current one, as Graphics3D makes it, so that textures and brushes
// find it. Cases check that mode()->scene is there before they draw.
class GlSceneEnvironment : public ::testing::Environment {
public:
    GlSceneEnvironment(int width, int height) : width_(width), height_(height) {}

    static GlSceneMode* mode() { return mode_; }

    void SetUp() override {
        mode_ = new GlSceneMode;
        mode_->runtime = gxRuntime::openRuntime(nullptr, "", &mode_->debugger);
        ASSERT_NE(mode_->runtime, nullptr);
        mode_->graphics =
            openGraphics(mode_->runtime, width_, height_, 0, 0, graphicsWindowed | graphics3D);
        ASSERT_NE(mode_->graphics, nullptr);
        gx_graphics = mode_->graphics;
        installSceneDevice();
        mode_->scene = mode_->graphics->createScene();
    }
    void TearDown() override {
        if (mode_->graphics) {
            mode_->graphics->freeScene(mode_->scene);
            mode_->runtime->closeGraphics(mode_->graphics);
            gx_graphics = nullptr;
        }
        gxRuntime::closeRuntime(mode_->runtime);
        delete mode_;
        mode_ = nullptr;
    }

private:
    inline static GlSceneMode* mode_ = nullptr;
    int width_;
    int height_;
};
