/*
 * Checks gxPixelFormat, which converts between ARGB values and the bytes of one stored pixel in a
 * given SurfaceFormat. Each example in pixelCases goes through plot and point on byte buffers and
 * through toPixel and toArgb on values, so the byte routines and the value formulas must agree.
 * Other tests cover the fill for channels a format lacks, the low bits that narrow channels lose,
 * and replacing the format with setFormat.
 */
#include "media/canvas/pixel_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

namespace formats = surface_formats;

struct PixelCase {
    const char* name;
    SurfaceFormat format;
    uint32_t plotted;            // ARGB given to plot
    std::vector<uint8_t> stored; // the bytes plot must write
    std::vector<uint8_t> read;   // bytes given to point
    uint32_t expected;           // ARGB point must return
};

// X8R8G8B8 reads alpha back as 0xFF whatever was plotted. In the X1R5G5B5 case the top bit is read
// as set and must be ignored.
const PixelCase pixelCases[] = {
    {"X8R8G8B8",
     formats::x8r8g8b8,
     0x80112233,
     {0x33, 0x22, 0x11, 0x00},
     {0x33, 0x22, 0x11, 0x00},
     0xFF112233},
    {"A8R8G8B8",
     formats::a8r8g8b8,
     0x80112233,
     {0x33, 0x22, 0x11, 0x80},
     {0x33, 0x22, 0x11, 0x80},
     0x80112233},
    {"R5G6B5 white", formats::r5g6b5, 0xFFFFFFFF, {0xFF, 0xFF}, {0xFF, 0xFF}, 0xFFF8FCF8},
    {"X1R5G5B5 top bit ignored",
     formats::x1r5g5b5,
     0xFFFFFFFF,
     {0xFF, 0x7F},
     {0xFF, 0xFF},
     0xFFF8F8F8},
    {"R8G8B8", formats::r8g8b8, 0x00ABCDEF, {0xEF, 0xCD, 0xAB}, {0xEF, 0xCD, 0xAB}, 0xFFABCDEF},
    {"A4R4G4B4", formats::a4r4g4b4, 0x80112233, {0x23, 0x81}, {0x23, 0x81}, 0x80102030},
};

// Bytes fill the value from its first byte in memory, and unused high bytes stay zero; on a
// little-endian host {0xFF, 0x7F} gives 0x7FFF.
uint32_t asValue(const std::vector<uint8_t>& bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data(), bytes.size());
    return value;
}

TEST(PixelFormat, PlotPointAndFormulasAgreeOnTheExamples) {
    for (const PixelCase& c : pixelCases) {
        SCOPED_TRACE(c.name);
        const gxPixelFormat format(c.format);
        ASSERT_EQ(format.getBytesPerPixel(), static_cast<int>(c.stored.size()));

        // The 0xEE bytes show whether plot wrote past the pixel's own bytes.
        std::vector<uint8_t> pixel(4, 0xEE);
        format.plot(pixel.data(), c.plotted);
        EXPECT_EQ(std::vector<uint8_t>(pixel.begin(), pixel.begin() + c.stored.size()), c.stored);
        for (size_t i = c.stored.size(); i < pixel.size(); ++i)
            EXPECT_EQ(pixel[i], 0xEE) << "plot wrote past the pixel";
        EXPECT_EQ(format.toPixel(c.plotted), asValue(c.stored));

        std::vector<uint8_t> read = c.read;
        read.resize(4, 0x5A); // bytes after the pixel must not leak into it
        EXPECT_EQ(format.point(read.data()), c.expected);
        EXPECT_EQ(format.toArgb(asValue(c.read)), c.expected);
    }
}

TEST(PixelFormat, FillMarksTheMissingChannels) {
    EXPECT_EQ(gxPixelFormat(formats::x8r8g8b8).fill, 0xFF000000u);
    EXPECT_EQ(gxPixelFormat(formats::a8r8g8b8).fill, 0u);
    // A format with only an alpha mask: fill supplies white for the missing colour, so 0x80 reads
    // as half alpha over white.
    const SurfaceFormat alphaOnly{8, 0xFF, 0, 0, 0};
    const gxPixelFormat alpha(alphaOnly);
    EXPECT_EQ(alpha.fill, 0x00FFFFFFu);
    const uint8_t half = 0x80;
    EXPECT_EQ(alpha.point(&half), 0x80FFFFFFu);
}

TEST(PixelFormat, NarrowChannelsComeBackWithTheirLowBitsClear) {
    const gxPixelFormat format(formats::r5g6b5);
    // Red 0x12 keeps its top five bits and becomes 0x10, green 0x34 keeps six bits and stays 0x34,
    // and blue 0x56 becomes 0x50.
    EXPECT_EQ(format.toArgb(format.toPixel(0xFF123456)), 0xFF103450u);
    EXPECT_EQ(format.toArgb(0x001F), 0xFF0000F8u) << "a 5-bit 31 reads as 248";
}

// setFormat replaces the conversion routines, so a plot now writes the ARGB value as it is and the
// depth reads 32.
TEST(PixelFormat, SetFormatAgainReplacesTheRoutines) {
    gxPixelFormat format(formats::r5g6b5);
    format.setFormat(formats::a8r8g8b8);
    uint32_t pixel = 0;
    format.plot(&pixel, 0x12345678);
    EXPECT_EQ(pixel, 0x12345678u);
    EXPECT_EQ(format.getDepth(), 32);
}

} // namespace
