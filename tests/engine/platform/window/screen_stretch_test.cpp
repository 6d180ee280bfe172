// The screen stretch picks, for each target pixel, the source pixel under its centre, and
// copies a target row that reads the same source row as the row above it. Each case is
// checked against that rule computed directly for every pixel.
#include "platform/window/screen_stretch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct StretchCase {
    int sourceWidth, sourceHeight, targetWidth, targetHeight, bytes;
};

// Source pixel values distinct in every byte; target memory starts as a pattern no source
// pixel has, with a few bytes of padding past each row that must stay untouched.
constexpr int padding = 3;
constexpr uint8_t untouched = 0xA5;

uint32_t sourcePixel(int x, int y) { return 0x01020304u * (x + 1) ^ 0x00F0E0D0u * (y + 3); }

int centre(int index, int source, int count) {
    return static_cast<int>((2LL * index + 1) * source / (2LL * count));
}

} // namespace

TEST(ScreenStretch, EachTargetPixelTakesTheSourcePixelUnderItsCentre) {
    const StretchCase cases[] = {
        {4, 3, 4, 3, 4},          {4, 3, 8, 6, 4}, {640, 480, 1024, 768, 4},
        {640, 480, 1024, 768, 2}, {5, 7, 3, 2, 4}, {3, 2, 7, 5, 3},
        {7, 5, 13, 11, 1},        {1, 1, 5, 4, 2}, {320, 240, 800, 600, 4}};
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sourceWidth << "x" << c.sourceHeight << " to " << c.targetWidth << "x"
                     << c.targetHeight << ", " << c.bytes << " bytes");
        // The source is a rectangle at (1, 2) of a larger block, as a screen's view is.
        const int sourcePitch = (c.sourceWidth + 3) * c.bytes;
        std::vector<uint8_t> source(static_cast<size_t>(sourcePitch) * (c.sourceHeight + 2));
        for (int y = 0; y < c.sourceHeight + 2; ++y)
            for (int x = 0; x < c.sourceWidth + 3; ++x) {
                const uint32_t value = sourcePixel(x, y);
                std::memcpy(&source[y * sourcePitch + x * c.bytes], &value, c.bytes);
            }
        const int targetPitch = c.targetWidth * c.bytes + padding;
        std::vector<uint8_t> target(static_cast<size_t>(targetPitch) * c.targetHeight, untouched);

        ASSERT_TRUE(stretchPixels(
            {&source[2 * sourcePitch + 1 * c.bytes], sourcePitch, c.sourceWidth, c.sourceHeight},
            {target.data(), targetPitch, c.targetWidth, c.targetHeight}, c.bytes));

        for (int y = 0; y < c.targetHeight; ++y) {
            const int sy = 2 + centre(y, c.sourceHeight, c.targetHeight);
            for (int x = 0; x < c.targetWidth; ++x) {
                const int sx = 1 + centre(x, c.sourceWidth, c.targetWidth);
                ASSERT_EQ(std::memcmp(&target[y * targetPitch + x * c.bytes],
                                      &source[sy * sourcePitch + sx * c.bytes], c.bytes),
                          0)
                    << "pixel " << x << "," << y;
            }
            for (int i = 0; i < padding; ++i)
                ASSERT_EQ(target[y * targetPitch + c.targetWidth * c.bytes + i], untouched)
                    << "padding of row " << y;
        }
    }
}

TEST(ScreenStretch, RefusesPixelSizesWithoutRowOperations) {
    uint8_t source[8] = {}, target[8] = {};
    for (int bytes : {0, 5, 8})
        EXPECT_FALSE(stretchPixels({source, 8, 1, 1}, {target, 8, 1, 1}, bytes)) << bytes;
}
