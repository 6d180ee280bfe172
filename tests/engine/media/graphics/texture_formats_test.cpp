/*
 * Checks how texture formats and the depth-buffer depth are chosen for a device. chosen() runs
 * chooseTextureFormats over the candidate surface formats a device offers and the display's
 * primary format. It returns the filled slots as a vector, so one EXPECT_EQ compares a whole
 * choice. The texture tests fix the candidates and expect a format in each slot, while the last
 * test runs a table of depth lists and display depths through chooseDepthBufferDepth.
 */
#include "media/graphics/texture_formats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace f = surface_formats;

// Slots in TextureFormatSlot order: each kind, first then second variant.
using Choice = std::vector<SurfaceFormat>;

// Fills a fixed array of textureFormatCount slots and copies it into a vector; the eight-element
// expectations below hold only while that count is eight.
Choice chosen(const std::vector<SurfaceFormat>& candidates, const SurfaceFormat& primary) {
    SurfaceFormat out[textureFormatCount];
    chooseTextureFormats(candidates, primary, out);
    return Choice(std::begin(out), std::end(out));
}

// With a 16-bit primary, each kind's first variant takes a 16-bit format and its second a 32-bit
// one, except masked, which takes a8r8g8b8 in both slots.
TEST(TextureFormats, A16BitDisplayPrefersShallowFormatsFirst) {
    const Choice choice = chosen(
        {f::r5g6b5, f::x1r5g5b5, f::a1r5g5b5, f::a4r4g4b4, f::x8r8g8b8, f::a8r8g8b8}, f::r5g6b5);
    EXPECT_EQ(choice, (Choice{f::r5g6b5, f::x8r8g8b8,      // colour
                              f::a4r4g4b4, f::a8r8g8b8,    // alpha
                              f::a4r4g4b4, f::a8r8g8b8,    // colour with alpha
                              f::a8r8g8b8, f::a8r8g8b8})); // masked
}

TEST(TextureFormats, TheFormatsOfTheGLDeviceOnA32BitDisplay) {
    const Choice choice =
        chosen({f::r5g6b5, f::a1r5g5b5, f::a4r4g4b4, f::x8r8g8b8, f::a8r8g8b8}, f::x8r8g8b8);
    EXPECT_EQ(choice, (Choice{f::x8r8g8b8, f::x8r8g8b8, f::a8r8g8b8, f::a8r8g8b8, f::a8r8g8b8,
                              f::a8r8g8b8, f::a8r8g8b8, f::a8r8g8b8}));
}

TEST(TextureFormats, ColourWithAlphaFallsBackToEightAlphaBitsIn16) {
    // A 16-bit format whose alpha mask is the top eight bits; with no other alpha candidate it
    // fills both colour-with-alpha slots and the first alpha slot.
    const SurfaceFormat a8r3g3b2{16, 0xFF00, 0xE0, 0x1C, 0x03};
    const Choice choice = chosen({f::r5g6b5, a8r3g3b2}, f::r5g6b5);
    EXPECT_EQ(choice[colourAlphaFormat], a8r3g3b2);
    EXPECT_EQ(choice[colourAlphaFormat + 1], a8r3g3b2);
    EXPECT_EQ(choice[alphaFormat], a8r3g3b2);
}

TEST(TextureFormats, KindsWithoutACandidateTakeThePrimaryFormat) {
    // Only r5g6b5 is offered: colour takes it, while the kinds that need alpha, which r5g6b5
    // lacks, take the primary x8r8g8b8.
    const Choice choice = chosen({f::r5g6b5}, f::x8r8g8b8);
    EXPECT_EQ(choice[colourFormat], f::r5g6b5);
    EXPECT_EQ(choice[alphaFormat], f::x8r8g8b8);
    EXPECT_EQ(choice[colourAlphaFormat], f::x8r8g8b8);
    EXPECT_EQ(choice[maskedFormat + 1], f::x8r8g8b8);
}

// {16, 32} on a 24-bit display gives 16, the deepest below it; {24, 32} on 16 has nothing at or
// below, so 0; {32, 16, 24} on 32 gives 32 whatever the list's order.
TEST(TextureFormats, TheDepthBufferMatchesTheDisplayOrStaysBelowIt) {
    const struct {
        std::vector<int> depths;
        int display, expected;
    } cases[] = {{{16, 24, 32}, 32, 32}, {{16, 32}, 24, 16},     {{16, 24, 32}, 16, 16},
                 {{24, 32}, 16, 0},      {{32, 16, 24}, 32, 32}, {{16, 24}, 32, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(chooseDepthBufferDepth(c.depths, c.display), c.expected) << c.display;
}

} // namespace
