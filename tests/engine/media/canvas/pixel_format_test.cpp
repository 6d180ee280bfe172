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
    {"R5G6B5 channels", formats::r5g6b5, 0xFF123456, {0xAA, 0x11}, {0xAA, 0x11}, 0xFF103450},
    {"A1R5G5B5 opaque red, alpha back as its top bit",
     formats::a1r5g5b5,
     0xFFFF0000,
     {0x00, 0xFC},
     {0x00, 0xFC},
     0x80F80000},
    {"A1R5G5B5 alpha below half is clear",
     formats::a1r5g5b5,
     0x7F00FF00,
     {0xE0, 0x03},
     {0xE0, 0x03},
     0x0000F800},
    {"X1R5G5B5 blue", formats::x1r5g5b5, 0x000000FF, {0x1F, 0x00}, {0x1F, 0x80}, 0xFF0000F8},
};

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
    const SurfaceFormat alphaOnly{8, 0xFF, 0, 0, 0};
    const gxPixelFormat alpha(alphaOnly);
    EXPECT_EQ(alpha.fill, 0x00FFFFFFu);
    const uint8_t half = 0x80;
    EXPECT_EQ(alpha.point(&half), 0x80FFFFFFu);
}

TEST(PixelFormat, NarrowChannelsComeBackWithTheirLowBitsClear) {
    const gxPixelFormat format(formats::r5g6b5);
    EXPECT_EQ(format.toArgb(format.toPixel(0xFF123456)), 0xFF103450u);
    EXPECT_EQ(format.toArgb(0x001F), 0xFF0000F8u) << "a 5-bit 31 reads as 248";
}

TEST(PixelFormat, SetFormatAgainReplacesTheRoutines) {
    gxPixelFormat format(formats::r5g6b5);
    format.setFormat(formats::a8r8g8b8);
    uint32_t pixel = 0;
    format.plot(&pixel, 0x12345678);
    EXPECT_EQ(pixel, 0x12345678u);
    EXPECT_EQ(format.getDepth(), 32);
}

// The display and texture formats have converters of their own, the others the general
// ones: whichever a format gets, single pixels and rows must agree with the formulas.
TEST(PixelFormat, RoutinesAndRowsAgreeWithTheFormulas) {
    const SurfaceFormat cases[] = {
        formats::a8r8g8b8,
        formats::x8r8g8b8,
        formats::r8g8b8,
        formats::r5g6b5,
        formats::x1r5g5b5,
        formats::a1r5g5b5,
        formats::a4r4g4b4,
        SurfaceFormat{16, 0, 0x001F, 0x07E0, 0xF800}, // blue on top: general
        SurfaceFormat{32, 0xFF000000, 0x000000FF, 0x0000FF00, 0x00FF0000},
        SurfaceFormat{8, 0, 0xE0, 0x1C, 0x03},
    };
    const std::vector<uint32_t> colours = {0x00000000, 0xFFFFFFFF, 0x80112233, 0x7F00FF00,
                                           0x12345678, 0xFEDCBA98, 0x01808080, 0xC0FFEE00};
    for (const SurfaceFormat& surfaceFormat : cases) {
        const gxPixelFormat format(surfaceFormat);
        const int bytes = format.getBytesPerPixel();
        SCOPED_TRACE(testing::Message() << surfaceFormat.depth << " bits, red mask " << std::hex
                                        << surfaceFormat.redMask);
        const int count = static_cast<int>(colours.size());
        std::vector<uint8_t> row(count * bytes + 1, 0xEE);
        format.plotRow(row.data(), colours.data(), count);
        EXPECT_EQ(row.back(), 0xEE) << "plotRow wrote past the row";
        std::vector<uint32_t> readBack(count);
        format.pointRow(row.data(), readBack.data(), count);
        for (int i = 0; i < count; ++i) {
            const uint32_t pixel = format.toPixel(colours[i]);
            uint32_t single = 0;
            format.plot(&single, colours[i]);
            EXPECT_EQ(single, pixel) << std::hex << colours[i];
            uint32_t stored = 0;
            std::memcpy(&stored, row.data() + i * bytes, bytes);
            EXPECT_EQ(stored, pixel) << std::hex << colours[i];
            EXPECT_EQ(format.point(&single), format.toArgb(pixel)) << std::hex << colours[i];
            EXPECT_EQ(readBack[i], format.toArgb(pixel)) << std::hex << colours[i];
        }
    }
}

} // namespace
