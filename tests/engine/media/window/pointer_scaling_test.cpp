/*
 * Checks the mapping of pointer positions between a window's client area and a graphics buffer
 * stretched to fill it, and clamping to the buffer. Each case maps with clientToGraphics and then
 * clamps with clampToGraphics.
 */
#include "media/window/pointer_scaling.h"

#include <gtest/gtest.h>

namespace {

struct ScalingCase {
    int x, y;
    Extent client;
    int expectedX, expectedY;
};

TEST(PointerScaling, ClientPointsMapOntoTheStretchedBufferAndStayInside) {
    const Extent buffer{640, 480};
    // With a 400x300 client, points scale by 640/400 and 480/300: 200,150 becomes 320,240, and 399
    // becomes 638 after truncating 638.4. 400 becomes 640, which is clamped to 639. With zero
    // width only, x 900 stays unscaled and is clamped to 639, while y 20 scales to 20*480/300 =
    // 32.
    const ScalingCase cases[] = {
        {0, 0, {400, 300}, 0, 0},
        {200, 150, {400, 300}, 320, 240},
        {399, 299, {400, 300}, 638, 478},
        {400, 300, {400, 300}, 639, 479}, // the right and bottom edges
        {-5, -1, {400, 300}, 0, 0},
        {2000, 2000, {400, 300}, 639, 479},
        {100, 100, {1280, 960}, 50, 50},
        {37, 20, {0, 0}, 37, 20}, // a client of no size has nothing to scale by
        {900, 20, {0, 300}, 639, 32},
    };
    for (const ScalingCase& c : cases) {
        int x = c.x, y = c.y;
        clientToGraphics(x, y, c.client, buffer);
        clampToGraphics(x, y, buffer);
        EXPECT_EQ(x, c.expectedX) << c.x << "," << c.y << " in " << c.client.width << "x"
                                  << c.client.height;
        EXPECT_EQ(y, c.expectedY) << c.x << "," << c.y << " in " << c.client.width << "x"
                                  << c.client.height;
    }
}

TEST(PointerScaling, BufferPointsMapBackIntoTheClientArea) {
    int x = 320, y = 240;
    // The inverse scaling: 320*400/640 = 200 and 240*300/480 = 150.
    graphicsToClient(x, y, {400, 300}, {640, 480});
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 150);
    x = 10, y = 10;
    graphicsToClient(x, y, {400, 300}, {0, 0});
    EXPECT_EQ(x, 10) << "a buffer of no size has nothing to scale by";
}

TEST(PointerScaling, ClampingKeepsPointsInTheBuffer) {
    int x = -3, y = 700;
    clampToGraphics(x, y, {640, 480});
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 479);
}

} // namespace
