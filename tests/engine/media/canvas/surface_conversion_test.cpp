// Copies between surfaces of different formats convert a row at a time; each case is
// checked against a model that converts pixel by pixel through ARGB.
#include "media/canvas/locked_surface.h"
#include "media/canvas/surface_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

namespace formats = surface_formats;

// One conversion to check, a source format and a dest format, with the name shown in failures.
struct FormatPair {
    const char* name;
    SurfaceFormat source;
    SurfaceFormat dest;
};

// The pairs cover 8-, 16-, 24- and 32-bit pixels in both directions, with and without alpha. The
// last two formats are given by depth and masks, so conversion must follow the masks.
const FormatPair formatPairs[] = {
    {"32 to 565", formats::x8r8g8b8, formats::r5g6b5},
    {"565 to 32", formats::r5g6b5, formats::x8r8g8b8},
    {"ARGB to 4444", formats::a8r8g8b8, formats::a4r4g4b4},
    {"24 to 555", formats::r8g8b8, formats::x1r5g5b5},
    {"1555 to 24", formats::a1r5g5b5, formats::r8g8b8},
    {"blue-on-top 16 to ARGB", SurfaceFormat{16, 0, 0x001F, 0x07E0, 0xF800}, formats::a8r8g8b8},
    {"8 to 32", SurfaceFormat{8, 0, 0xE0, 0x1C, 0x03}, formats::x8r8g8b8},
};

// A different ARGB value at each position, alpha included. Rows are weighted by 13, so
// neighbouring rows differ too. The +1 keeps (0, 0) from giving the xor constant alone.
uint32_t argbAt(int x, int y) { return 0x9E3779B9u * (x + 13 * y + 1) ^ 0x00F0F0F0u; }

// Copies only bytesPerPixel bytes into a zeroed word, so the unused high bytes stay zero and
// pixels of any depth compare as whole words.
uint32_t rawAt(LockedSurface& surface, int x, int y) {
    uint32_t value = 0;
    std::memcpy(&value, surface.at(x, y), surface.format().bytesPerPixel);
    return value;
}

// The surface's raw pixels, row by row.
std::vector<uint32_t> rawPixels(PixelSurface& surface) {
    LockedSurface locked(surface);
    std::vector<uint32_t> all;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) all.push_back(rawAt(locked, x, y));
    return all;
}

// Plot converts each ARGB value into the surface's format. A different seed gives the dest a
// pattern unlike the source's, so untouched dest pixels can be told from copied ones.
std::shared_ptr<PixelSurface> patterned(int width, int height, const SurfaceFormat& format,
                                        int seed) {
    auto surface = PixelSurface::create({width, height, format, 0});
    LockedSurface locked(*surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) locked.plot(x, y, argbAt(x + seed, y));
    return surface;
}

// The rectangles are left, top, right, bottom. Source {1, 1, 23, 4} is 22 by 3 pixels, and it
// lands at dest (3, 2) through {3, 2, 25, 5}.
TEST(SurfaceConversion, BlitBetweenFormatsConvertsEachPixelAndSkipsTheKey) {
    for (const FormatPair& pair : formatPairs) {
        for (bool keyed : {false, true}) {
            SCOPED_TRACE(testing::Message() << pair.name << (keyed ? ", keyed" : ""));
            auto source = patterned(23, 4, pair.source, 0);
            auto dest = patterned(25, 5, pair.dest, 50);
            // The key compares colour bits only: alpha and unused bits never decide.
            const uint32_t colour = pair.source.keyBits();
            uint32_t key = 0;
            {
                // Every fifth source pixel, the first and the last of each row carry the
                // key's colour, their other bits kept.
                LockedSurface locked(*source);
                // The key is taken from a pixel the pattern already holds, cut to its colour bits.
                key = rawAt(locked, 2, 1) & colour;
                // Columns 0, 5, 10, 15, 20 and then 22, because the step drops to 2 at 20 to reach
                // the last column.
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 23; x += x == 20 ? 2 : 5) {
                        // Each keyed pixel keeps its own alpha and unused bits, so matching must
                        // ignore them.
                        const uint32_t keyed = key | (rawAt(locked, x, y) & ~colour);
                        std::memcpy(locked.at(x, y), &keyed, locked.format().bytesPerPixel);
                    }
            }
            // The model starts from the dest as it is, since pixels outside the rectangle and
            // keyed pixels must not change.
            std::vector<uint32_t> expected = rawPixels(*dest);
            {
                LockedSurface from(*source);
                // Converts one ARGB value into the dest's raw layout, independently of
                // blitConverted.
                const gxPixelFormat destFormat(pair.dest);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 22; ++x) {
                        // Keyed pixels are skipped, so they keep the dest's pattern.
                        if (keyed && (rawAt(from, x + 1, y + 1) & colour) == key) continue;
                        uint32_t converted = 0;
                        // This is the ARGB round trip: point reads the source pixel as ARGB, and
                        // plot writes it in the dest format.
                        destFormat.plot(&converted, from.point(x + 1, y + 1));
                        // The dest row stride is 25. Source (1, 1) goes to index 2 * 25 + 3 = 53.
                        expected[(y + 2) * 25 + x + 3] = converted;
                    }
            }
            // The key is passed by pointer, and nullptr means every pixel is copied.
            ASSERT_TRUE(blitConverted(*dest, {3, 2, 25, 5}, *source, {1, 1, 23, 4},
                                      keyed ? &key : nullptr));
            EXPECT_EQ(rawPixels(*dest), expected);
        }
    }
}

// The dest size is dw by dh. The source starts at row sy, is sw wide, and reads sh rows, going
// upward when sh is negative.
struct ScaleCase {
    const char* name;
    int dw, dh;
    int sy, sw, sh;
};

// Upside down reads rows 4, 3, 2, 1 and 0: sy + i * -5 / 5 for i from 0 to 4.
const ScaleCase scaleCases[] = {
    {"same size", 7, 5, 0, 7, 5},
    {"wider and taller", 16, 9, 0, 7, 5},
    {"narrower and shorter", 3, 2, 0, 7, 5},
    {"upside down", 7, 5, 4, 7, -5},
};

TEST(SurfaceConversion, ScaledCopyBetweenFormatsPicksTheNearestPixel) {
    for (const FormatPair& pair : formatPairs) {
        for (const ScaleCase& c : scaleCases) {
            SCOPED_TRACE(testing::Message() << pair.name << ", " << c.name);
            auto source = patterned(7, 5, pair.source, 0);
            // The copy goes to (2, 1), leaving a border of the seed-9 pattern that must survive.
            auto dest = patterned(c.dw + 2, c.dh + 1, pair.dest, 9);
            std::vector<uint32_t> expected = rawPixels(*dest);
            {
                LockedSurface from(*source);
                const gxPixelFormat destFormat(pair.dest);
                for (int i = 0; i < c.dh; ++i)
                    for (int j = 0; j < c.dw; ++j) {
                        uint32_t converted = 0;
                        // Nearest pixel by truncating division. For 16 wide from 7, j = 15 gives
                        // 105 / 16 = 6, the last source column.
                        destFormat.plot(&converted,
                                        from.point(j * c.sw / c.dw, c.sy + i * c.sh / c.dh));
                        // The dest row stride is dw + 2.
                        expected[(i + 1) * (c.dw + 2) + j + 2] = converted;
                    }
            }
            // Arguments are dest x, y, width and height, then source x, y, width and height.
            ASSERT_TRUE(copySurface(*dest, 2, 1, c.dw, c.dh, *source, 0, c.sy, c.sw, c.sh));
            EXPECT_EQ(rawPixels(*dest), expected);
        }
    }
}

} // namespace
