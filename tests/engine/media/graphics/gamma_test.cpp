/*
 * Checks the gamma ramp helpers on their own: identityGammaRamp, setGammaEntries and
 * getGammaEntries. A level goes into a ramp as the level times 257, truncated to its low 16 bits,
 * and an index counts only by its low eight bits. Reading an entry back divides by 257, so the
 * identity ramp reads back each index as the level.
 */
#include "media/graphics/gamma.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Entry 255 holds 255 × 257 = 65535, so the identity ramp runs up to the full 16-bit range.
TEST(GammaRamps, TheIdentityReadsBackEveryIndex) {
    const GammaRamp ramp = identityGammaRamp();
    EXPECT_EQ(ramp.red[255], 65535);
    for (int i = 0; i < 256; ++i) {
        float r, g, b;
        getGammaEntries(ramp, i, i, i, &r, &g, &b);
        ASSERT_EQ(r, float(i));
        ASSERT_EQ(g, float(i));
        ASSERT_EQ(b, float(i));
    }
}

// Levels are written at index 7 of red, 8 of green and 9 of blue, so one case checks all three
// channels at different places.
TEST(GammaRamps, LevelsBecomeEntriesOf257ThTruncatedToSixteenBits) {
    struct Case {
        float level;
        int entry;
    };
    // For example 0.5 × 257 = 128.5 truncates to 128, and 256 × 257 = 65792 is past 65535 and
    // wraps to 256.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 257},
        {255.0f, 65535},
        {0.5f, 128},
        {256.0f, 256},  // 65792 keeps its low 16 bits
        {-1.0f, 65279}, // -257 as 16 bits
        {1e10f, 0},     // beyond any integer
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        GammaRamp ramp = identityGammaRamp();
        setGammaEntries(ramp, 7, 8, 9, c.level, c.level, c.level);
        EXPECT_EQ(ramp.red[7], c.entry) << c.level;
        EXPECT_EQ(ramp.green[8], c.entry) << c.level;
        EXPECT_EQ(ramp.blue[9], c.entry) << c.level;
    }
}

// Index 266 lands on 10, -1 on 255 and 512 on 0. The entries are 100 × 257 = 25700, 50 × 257 =
// 12850 and 25 × 257 = 6425.
TEST(GammaRamps, OnlyTheLowEightBitsOfAnIndexCount) {
    GammaRamp ramp = identityGammaRamp();
    setGammaEntries(ramp, 266, -1, 512, 100.0f, 50.0f, 25.0f);
    EXPECT_EQ(ramp.red[10], 25700);
    EXPECT_EQ(ramp.green[255], 12850);
    EXPECT_EQ(ramp.blue[0], 6425);
    float r, g, b;
    // Reading also wraps its indices, so 266 and -1 find the entries written above, and each
    // divides back by 257 to the exact level.
    getGammaEntries(ramp, 10 + 256, 255 - 256, 0, &r, &g, &b);
    EXPECT_EQ(r, 100.0f);
    EXPECT_EQ(g, 50.0f);
    EXPECT_EQ(b, 25.0f);
}

// A write at red 10 must leave green 10 and blue 10 alone, and likewise for the other two
// channels, so the crossed reads still give the identity values.
TEST(GammaRamps, ChannelsAreIndependent) {
    GammaRamp ramp = identityGammaRamp();
    setGammaEntries(ramp, 10, 20, 30, 255.0f, 0.0f, 128.0f);
    float r, g, b;
    getGammaEntries(ramp, 20, 10, 10, &r, &g, &b);
    EXPECT_EQ(r, 20.0f);
    EXPECT_EQ(g, 10.0f);
    EXPECT_EQ(b, 10.0f);
    getGammaEntries(ramp, 10, 20, 30, &r, &g, &b);
    EXPECT_EQ(r, 255.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 128.0f);
}

} // namespace
