// The GL device on a 16-bit R5G6B5 target of its own, and the targets it refuses.

#include "media/canvas/canvas.h"
#include "platform/gl3d/gl_device.h"
#include "scene3d/device/device.h"
#include "scene3d/device/gl_device_adapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The size of the surface drawn into, in pixels.
constexpr int width = 8;
constexpr int height = 6;

TEST(GlDeviceTargets, OnlyBgraAndR5G6B5TargetsAreDrawn) {
    namespace f = surface_formats;
    // Neither 24-bit RGB nor X1R5G5B5 gets a device, even with a 16-bit depth buffer.
    for (const SurfaceFormat& format : {f::r8g8b8, f::x1r5g5b5}) {
        auto surface = PixelSurface::create({width, height, format, 0});
        EXPECT_EQ(GlDevice::create(*surface, 16), nullptr) << format.depth;
    }
    auto surface = PixelSurface::create({width, height, f::r5g6b5, 0});
    // R5G6B5 itself is refused when the depth buffer asked for has only 8 bits.
    EXPECT_EQ(GlDevice::create(*surface, 8), nullptr) << "no 8-bit depth buffer";
}

// The whole binary draws through this one context.
TEST(GlDevice565, DrawsInTheTargetsFormatAndKeeps2DPixels) {
    gxCanvas target(nullptr, PixelSurface::create({width, height, surface_formats::r5g6b5, 0}), 0);
    std::unique_ptr<GlDevice> gl = GlDevice::create(*target.getSurface(), 16);
    ASSERT_NE(gl, nullptr);
    // The scene draws through the GL device into the same surface the 2D canvas writes.
    gxScene scene(nullptr, &target, std::make_unique<GlDeviceAdapter>(std::move(gl)));

    // The whole surface is filled blue in 2D first. Only pixels outside the viewport should keep
    // it.
    target.setColor(0xFF0000FF);
    target.rect(0, 0, width, height, true);
    scene.begin({});
    // Covers columns 2–5 and rows 1–4. The clear below paints only this area red.
    scene.setViewport(2, 1, 4, 4);
    scene.clear(1, 0, 0, 1, 1, true, true);
    // A 4 × 4 projection over a 4-pixel viewport, one unit per pixel. With y up and the middle at
    // 0, a quad from y = 0 to 2 covers the viewport's top two rows.
    scene.setOrthoProj(0, 10, 4, 4);
    gxMesh mesh(scene.getDevice(), 4, 2);
    DeviceVertex* v = mesh.lock(true);
    // The viewport's top half, green.
    const float corners[4][2] = {{-2, 2}, {2, 2}, {2, 0}, {-2, 0}};
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i][0], corners[i][1], 5, 0, 0, -1, 0xFF00FF00, 0, 0, 0, 0};
    mesh.setTriangle(0, 0, 1, 2);
    mesh.setTriangle(1, 0, 2, 3);
    RenderState state{};
    state.red = state.green = state.blue = state.alpha = 1;
    // Full bright with vertex colours, so the quad shows its vertex green unlit.
    state.fx = fxFullBright | fxVertexColours;
    scene.setRenderState(state);
    scene.render(&mesh, 0, 4, 0, 2);
    scene.end();

    std::vector<std::string> rows;
    // The surface is locked around the getPixelFast reads and unlocked after them.
    target.lock();
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // Full channels of 5, 6 and 5 bits, read back without their low bits.
            const uint32_t argb = target.getPixelFast(x, y) & 0xFFFFFF;
            row += argb == 0xF80000 ? 'R' : argb == 0x00FC00 ? 'G' : argb == 0x0000F8 ? 'B' : '?';
        }
        rows.push_back(row);
    }
    target.unlock();
    EXPECT_EQ(rows, (std::vector<std::string>{"BBBBBBBB", "BBGGGGBB", "BBGGGGBB", "BBRRRRBB",
                                              "BBRRRRBB", "BBBBBBBB"}));
}

} // namespace
