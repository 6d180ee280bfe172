// Lights drawn by the engine's own GL device, in one small windowed 3D mode (one GL
// context for the whole binary): a spot light's cone, and which lights are on when there
// are more than the device's eight.

#include "command_calls.h"
#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int width = 160;
constexpr int height = 120;

// The colour of a pixel of the back buffer, as 0xRRGGBB.
uint32_t rgbAt(int x, int y) {
    gxCanvas* canvas = gx_graphics->getBackCanvas();
    canvas->lock();
    const uint32_t argb = canvas->getPixelFast(x, y);
    canvas->unlock();
    return argb & 0xFFFFFF;
}

::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > 4)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

// A white wall at z = 9 facing the camera, of 1-unit squares from -10 to 10 across: the
// device lights vertices, so a small lit patch needs vertices inside it. It fills the view
// of a camera at the origin.
void buildWall() {
    constexpr int half = 10, side = 2 * half + 1;
    const int mesh = call<int>("CreateMesh", 0);
    const int surface = call<int>("CreateSurface", mesh, 0);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int vertex = call<int>("AddVertex", surface, float(column - half),
                                         float(row - half), 9.0f, 0.0f, 0.0f, 1.0f);
            call("VertexNormal", surface, vertex, 0.0f, 0.0f, -1.0f);
        }
    }
    for (int row = 0; row + 1 < side; ++row) {
        for (int column = 0; column + 1 < side; ++column) {
            const int below = row * side + column, above = below + side;
            // Clockwise as the camera sees them.
            call<int>("AddTriangle", surface, below, above, above + 1);
            call<int>("AddTriangle", surface, below, above + 1, below + 1);
        }
    }
}

// The wall point (x, y) on the screen: 80 pixels a unit of x / z at zoom 1.
int screenX(float x) { return int(width / 2 + width / 2 * x / 9); }

constexpr uint32_t black = 0x000000;
constexpr uint32_t white = 0xFFFFFF;

TEST(LightsOnGL, ASpotLightsItsConeAndTheFirstEightLightsAreOn) {
    const int centre = screenX(0), outside = screenX(6);
    uint32_t spotCentre = 0, spotOutside = 0, pointOutside = 0, turnedCentre = 0;
    uint32_t eightOfNine = 0, oneHidden = 0, lightsAhead = 0;
    const std::vector<std::string> events = runAsProgram([&] {
        call("Graphics3D", width, height, 0, 2);
        call("AmbientLight", 0.0f, 0.0f, 0.0f);
        call("CreateCamera", 0);
        buildWall();

        // 4 units before the wall, pointing at it: a cone 60 degrees wide reaches 2.3
        // units from the middle of the wall; a point 6 units off it stays dark, though a
        // point light in the same place lights it.
        const int spot = call<int>("CreateLight", 3, 0);
        call("PositionEntity", spot, 0.0f, 0.0f, 5.0f, 0);
        call("LightConeAngles", spot, 40.0f, 60.0f);
        call("RenderWorld", 1.0f);
        spotCentre = rgbAt(centre, height / 2);
        spotOutside = rgbAt(outside, height / 2);
        call("TurnEntity", spot, 0.0f, 90.0f, 0.0f, 0);
        call("RenderWorld", 1.0f);
        turnedCentre = rgbAt(centre, height / 2);
        call("FreeEntity", spot);

        const int point = call<int>("CreateLight", 2, 0);
        call("PositionEntity", point, 0.0f, 0.0f, 5.0f, 0);
        call("RenderWorld", 1.0f);
        pointOutside = rgbAt(outside, height / 2);
        call("FreeEntity", point);

        // Nine lights shining at the wall: eight faint red ones, then a blue one.
        std::vector<int> lights;
        for (int i = 0; i < 9; ++i) {
            lights.push_back(call<int>("CreateLight", 1, 0));
            if (i < 8)
                call("LightColor", lights.back(), 30.0f, 0.0f, 0.0f);
            else
                call("LightColor", lights.back(), 0.0f, 0.0f, 255.0f);
        }
        call("RenderWorld", 1.0f);
        eightOfNine = rgbAt(centre, height / 2);
        // A hidden light leaves its place to the next.
        call("HideEntity", lights[2]);
        call("RenderWorld", 1.0f);
        oneHidden = rgbAt(centre, height / 2);
        // Lights are taken depth first through the tree: the blue one moved under the
        // first red one comes second, and the last red one is left off.
        call("EntityParent", lights[8], lights[0], 1);
        call("ShowEntity", lights[2]);
        call("RenderWorld", 1.0f);
        lightsAhead = rgbAt(centre, height / 2);
    });
    for (const std::string& event : events) EXPECT_NE(event.rfind("error", 0), 0u) << event;
    EXPECT_TRUE(near(spotCentre, white)) << "inside the cone";
    EXPECT_TRUE(near(spotOutside, black)) << "outside the cone";
    EXPECT_TRUE(near(pointOutside, white)) << "a point light reaches it";
    EXPECT_TRUE(near(turnedCentre, black)) << "a spot turned away";
    EXPECT_TRUE(near(eightOfNine, 0xF00000)) << "the eight red lights, not the ninth";
    EXPECT_TRUE(near(oneHidden, 0xD200FF)) << "seven red and the blue one";
    EXPECT_TRUE(near(lightsAhead, 0xD200FF)) << "the blue one second in the tree";
}

} // namespace
