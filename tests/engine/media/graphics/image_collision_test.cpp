/*
 * Tests the overlap and collision commands on images built pixel by pixel, each body run as a
 * program through runAsProgram and call. In these images white pixels are solid and black ones are
 * the mask colour. The overlap commands pass whenever the boxes share a pixel, while the collide
 * commands need a solid pixel on both sides. A handle shifts where a frame sits relative to the
 * given position. The error cases check that a bad image or frame stops the program with a runtime
 * error instead of letting it end.
 */
#include "command_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::Not;

namespace {

// As an int, -1 has all 32 bits set, which is opaque white.
constexpr int white = -1;

int imageBuffer(int image, int frame = 0) { return call<int>("ImageBuffer", image, frame); }

// A new one-frame image whose '#' pixels are white on black (the mask colour).
int imageOf(const std::vector<std::string>& rows) {
    // The width comes from the first row, so all rows must be the same length; pixels not written
    // stay black.
    const int image = call<int>("CreateImage", static_cast<int>(rows[0].size()),
                                static_cast<int>(rows.size()), 1);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                call("WritePixel", static_cast<int>(x), static_cast<int>(y), white,
                     imageBuffer(image));
    return image;
}

bool imagesCollide(int first, int x1, int second, int x2) {
    // This always tests frame 0 of each image at y 0.
    return call<int>("ImagesCollide", first, x1, 0, 0, second, x2, 0, 0) != 0;
}

TEST(ImageCollisions, FramesFortyPixelsApartCollideOnlyWhereColumnsMeet) {
    runAsProgram([] {
        // 40 pixels is a shift of 8 within the words of the masks.
        const int left = call<int>("CreateImage", 100, 2, 1);
        call("WritePixel", 50, 1, white, imageBuffer(left));
        call("WritePixel", 70, 1, white, imageBuffer(left));
        for (int x : {0, 9, 10, 11, 23, 24, 29, 30, 31, 56, 99}) {
            const int right = call<int>("CreateImage", 100, 2, 1);
            call("WritePixel", x, 1, white, imageBuffer(right));
            const bool meets = x == 10 || x == 30;
            EXPECT_EQ(imagesCollide(left, 0, right, 40), meets) << x;
            // Swapping the argument order must not change the result.
            EXPECT_EQ(imagesCollide(right, 40, left, 0), meets) << x;
            // The 100-pixel boxes share x 40 to 99 for every case, so the boxes always overlap
            // even where the pixels do not.
            EXPECT_TRUE(call<int>("ImagesOverlap", left, 0, 0, right, 40, 0)) << x;
            call("FreeImage", right);
        }
    });
}

TEST(ImageCollisions, RectanglesCollideWithPixelsAndOverlapBoxes) {
    runAsProgram([] {
        const int frame = imageOf({"#.....#", ".......", "#.....#"});
        // The rectangle covers columns 1 to 5, which are all transparent, yet its box overlaps the
        // frame; a width of 6 on the top row reaches the solid pixel (6, 0).
        EXPECT_EQ(call<int>("ImageRectCollide", frame, 0, 0, 0, 1, 0, 5, 3), 0)
            << "only transparent pixels";
        EXPECT_EQ(call<int>("ImageRectOverlap", frame, 0, 0, 1, 0, 5, 3), 1);
        EXPECT_EQ(call<int>("ImageRectCollide", frame, 0, 0, 0, 1, 0, 6, 1), 1);
        // With the frame at (10, 20), the rectangle from (16, 22) covers the frame's solid corner
        // (6, 2).
        EXPECT_EQ(call<int>("ImageRectCollide", frame, 10, 20, 0, 16, 22, 4, 4), 1);
        // The frame spans x 10 to 16, so a rectangle starting at 17 only touches its edge.
        EXPECT_EQ(call<int>("ImageRectOverlap", frame, 10, 20, 17, 20, 3, 3), 0) << "edge to edge";
        call("MidHandle", frame);
        // MidHandle on a 7 x 3 frame gives (3, 1), so drawing at (3, 1) puts the solid pixel (0,
        // 0) under the 1 x 1 rectangle.
        EXPECT_EQ(call<int>("ImageRectCollide", frame, 3, 1, 0, 0, 0, 1, 1), 1)
            << "the mid handle puts the frame's corner at (0, 0)";
    });
}

TEST(ImageCollisions, BoxesAndSinglePixels) {
    runAsProgram([] {
        const int box = imageOf({"####", "####"});
        const int dot = imageOf({"#"});
        const int hole = imageOf({"."});
        // The box at 0 covers x 0 to 3; a copy at x 4 only touches it, while one at (3, 1) shares
        // pixel (3, 1).
        EXPECT_EQ(call<int>("ImagesOverlap", box, 0, 0, box, 4, 0), 0) << "edge to edge";
        EXPECT_EQ(call<int>("ImagesOverlap", box, 0, 0, box, 3, 1), 1) << "one pixel shared";
        EXPECT_TRUE(imagesCollide(dot, 5, dot, 5));
        // The hole is all mask colour, so it never collides even though its box sits on the dot.
        EXPECT_FALSE(imagesCollide(dot, 5, hole, 5));
        EXPECT_EQ(call<int>("ImagesOverlap", dot, 5, 5, hole, 5, 5), 1) << "boxes only";
        // With the handle at (2, 1), the box drawn at (6, 1) covers x 4 to 7 and y 0 to 1, so a
        // dot at x 3 misses and one at x 4 overlaps.
        call("HandleImage", box, 2, 1);
        EXPECT_EQ(call<int>("ImagesOverlap", box, 6, 1, dot, 3, 0), 0);
        EXPECT_EQ(call<int>("ImagesOverlap", box, 6, 1, dot, 4, 0), 1);
    });
}

TEST(ImageCollisions, RectsOverlapComparesEdgesOnly) {
    struct Case {
        const char* name;
        int x1, y1, w1, h1, x2, y2, w2, h2;
        int expected;
    };
    // A zero-width rectangle inside another still counts as overlapping. The last case puts the
    // first right edge past INT_MAX and still expects an overlap.
    const Case cases[] = {
        {"inside", 0, 0, 10, 10, 2, 2, 3, 3, 1},
        {"no width, inside", 0, 0, 10, 10, 5, 5, 0, 3, 1},
        {"edge to edge", 0, 0, 10, 10, 10, 0, 5, 5, 0},
        {"below", 0, 0, 10, 10, 0, 10, 5, 5, 0},
        {"near the largest integers", INT_MAX - 5, 0, 10, 10, INT_MAX - 2, 0, 1, 1, 1},
    };
    runAsProgram([&] {
        for (const Case& c : cases)
            EXPECT_EQ(call<int>("RectsOverlap", c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2),
                      c.expected)
                << c.name;
    });
}

TEST(ImageCollisions, CheckTheirImagesInTurn) {
    struct Case {
        const char* name;
        void (*body)(int image);
        const char* message;
    };
    // Each body receives a fresh 4 x 4 image with one frame, so frame 1 is out of range. The value
    // 4 in the second-image place is expected to name no live image.
    const Case cases[] = {
        {"second frame out of range",
         [](int image) { call<int>("ImagesCollide", image, 0, 0, 0, image, 0, 0, 1); },
         "Image frame out of range"},
        {"freed first image",
         [](int image) {
             call("FreeImage", image);
             call<int>("ImagesOverlap", image, 0, 0, 4, 0, 0);
         },
         "Image does not exist"},
        {"unknown second image",
         [](int image) { call<int>("ImagesOverlap", image, 0, 0, 4, 0, 0); },
         "Image does not exist"},
        {"frame of a rectangle test",
         [](int image) { call<int>("ImageRectCollide", image, 0, 0, 2, 0, 0, 1, 1); },
         "Image frame out of range"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> events =
            runAsProgram([&] { c.body(call<int>("CreateImage", 4, 4, 1)); });
        EXPECT_THAT(events, Contains(std::string("error ") + c.message)) << c.name;
        EXPECT_THAT(events, Not(Contains("info Program has ended"))) << c.name;
    }
}

} // namespace
