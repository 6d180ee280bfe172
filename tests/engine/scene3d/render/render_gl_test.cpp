// RenderWorld on the engine's own GL device, in one small windowed 3D mode (one GL
// context for the whole binary): cameras clear their viewports in order, and models land
// where the camera sees them.

#include "command_calls.h"
#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int width = 8;
constexpr int height = 6;

using Picture = std::vector<std::string>;

char letterOf(uint32_t argb) {
    static const struct {
        char letter;
        uint32_t rgb;
    } palette[] = {
        {'.', 0x000000}, {'R', 0xFF0000}, {'G', 0x00FF00}, {'B', 0x0000FF}, {'W', 0xFFFFFF}};
    for (const auto& entry : palette) {
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = (argb >> shift) & 0xFF, b = (entry.rgb >> shift) & 0xFF;
            near = near && std::abs(a - b) <= 4;
        }
        if (near) return entry.letter;
    }
    return '?';
}

Picture backBuffer() {
    gxCanvas* canvas = gx_graphics->getBackCanvas();
    Picture picture;
    canvas->lock();
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += letterOf(canvas->getPixelFast(x, y));
        picture.push_back(row);
    }
    canvas->unlock();
    return picture;
}

TEST(RenderWorldOnGL, CamerasClearTheirViewportsLargestOrderFirst) {
    Picture first, second, third, fourth, fifth, sixth;
    const std::vector<std::string> events = runAsProgram([&] {
        call("Graphics3D", width, height, 0, 2);
        // Drawn first for its order 5: blue over the whole buffer.
        const int back = call<int>("CreateCamera", 0);
        call("EntityOrder", back, 5);
        call("CameraClsColor", back, 0.0f, 0.0f, 255.0f);
        // Drawn over it: red in the top left quarter.
        const int front = call<int>("CreateCamera", 0);
        call("CameraViewport", front, 0, 0, width / 2, height / 2);
        call("CameraClsColor", front, 255.0f, 0.0f, 0.0f);
        // Not drawn at all.
        const int off = call<int>("CreateCamera", 0);
        call("CameraViewport", off, width / 2, 0, width / 2, height);
        call("CameraClsColor", off, 0.0f, 255.0f, 0.0f);
        call("CameraProjMode", off, 0);
        call("RenderWorld", 1.0f);
        first = backBuffer();

        // A camera that clears only Z leaves the colour there.
        call("CameraClsMode", front, 0, 1);
        call("CameraViewport", back, 0, height / 2, width, height / 2);
        call("CameraClsColor", back, 0.0f, 255.0f, 0.0f);
        call("RenderWorld", 1.0f);
        second = backBuffer();

        // A full-bright sprite 10 units ahead of the blue camera, half of the view
        // wide and two thirds high (the view is 20 by 15 units there), in white on blue.
        call("CameraViewport", back, 0, 0, width, height);
        call("CameraClsColor", back, 0.0f, 0.0f, 255.0f);
        call("CameraProjMode", front, 0);
        const int sprite = call<int>("CreateSprite", 0);
        call("PositionEntity", sprite, 0.0f, 0.0f, 10.0f, 0);
        call("ScaleSprite", sprite, 5.0f, 5.0f);
        call("RenderWorld", 1.0f);
        third = backBuffer();

        // A full-bright cube tinted red by its entity colour: 4 wide at its front face, 4
        // units ahead, so half of the view is wide and two thirds high like the sprite.
        call("HideEntity", sprite);
        const int cube = call<int>("CreateCube", 0);
        call("ScaleEntity", cube, 2.0f, 2.0f, 2.0f, 0);
        call("PositionEntity", cube, 0.0f, 0.0f, 6.0f, 0);
        call("EntityColor", cube, 255.0f, 0.0f, 0.0f);
        call("EntityFX", cube, 1);
        call("RenderWorld", 1.0f);
        fourth = backBuffer();

        // The surfaces' brushes follow a new surface brush (green times red: black) and
        // a new entity colour (green times white).
        call("PaintMesh", cube, call<int>("CreateBrush", 0.0f, 255.0f, 0.0f));
        call("RenderWorld", 1.0f);
        fifth = backBuffer();
        call("EntityColor", cube, 255.0f, 255.0f, 255.0f);
        call("RenderWorld", 1.0f);
        sixth = backBuffer();
    });
    for (const std::string& event : events) EXPECT_NE(event.rfind("error", 0), 0u) << event;
    EXPECT_EQ(first, (Picture{
                         "RRRRBBBB",
                         "RRRRBBBB",
                         "RRRRBBBB",
                         "BBBBBBBB",
                         "BBBBBBBB",
                         "BBBBBBBB",
                     }));
    EXPECT_EQ(second, (Picture{
                          "RRRRBBBB",
                          "RRRRBBBB",
                          "RRRRBBBB",
                          "GGGGGGGG",
                          "GGGGGGGG",
                          "GGGGGGGG",
                      }));
    EXPECT_EQ(third, (Picture{
                         "BBBBBBBB",
                         "BBWWWWBB",
                         "BBWWWWBB",
                         "BBWWWWBB",
                         "BBWWWWBB",
                         "BBBBBBBB",
                     }));
    EXPECT_EQ(fourth, (Picture{
                          "BBBBBBBB",
                          "BBRRRRBB",
                          "BBRRRRBB",
                          "BBRRRRBB",
                          "BBRRRRBB",
                          "BBBBBBBB",
                      }));
    EXPECT_EQ(fifth, (Picture{
                         "BBBBBBBB",
                         "BB....BB",
                         "BB....BB",
                         "BB....BB",
                         "BB....BB",
                         "BBBBBBBB",
                     }));
    EXPECT_EQ(sixth, (Picture{
                         "BBBBBBBB",
                         "BBGGGGBB",
                         "BBGGGGBB",
                         "BBGGGGBB",
                         "BBGGGGBB",
                         "BBBBBBBB",
                     }));
}

} // namespace
