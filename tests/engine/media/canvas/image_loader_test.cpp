/*
 * Checks loadSurface, which reads BMP, PNG, TGA and wireless bitmap files into a PixelSurface
 * according to canvas flags and surface settings. Helpers write the test images into a scratch
 * folder, the fixture loads them, and pixelsOf compares them as ARGB values in row order. The
 * cases cover flags that turn colour into alpha, choosing the format by content first and by name
 * second, paths given in other case or with backslashes, damaged files giving null, and textures
 * resized to a fitted size.
 */
#include "canvas_pictures.h"
#include "image_files.h"
#include "media/canvas/canvas_flags.h"
#include "media/canvas/image_loader.h"
#include "media/canvas/locked_surface.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Black, a mid colour and white: the pixels that the alpha rules tell apart.
TestImage threeColours() { return {3, 1, {0xFF000000, 0xFF306090, 0xFFFFFFFF}}; }

// Six different colours over two rows, so a flipped or swapped row shows up as a mismatch.
TestImage twoRows() {
    return {3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF112233, 0xFF445566, 0xFF778899}};
}

// The LockedSurface keeps the surface locked for as long as it exists. Pixels are collected in row
// order as ARGB values.
std::vector<uint32_t> pixelsOf(PixelSurface& surface) {
    LockedSurface pixels(surface);
    std::vector<uint32_t> all;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) all.push_back(pixels.point(x, y));
    return all;
}

class ImageLoading : public ::testing::Test {
protected:
    std::shared_ptr<PixelSurface> load(const std::string& name, int flags) {
        return loadSurface(folder_.file(name), flags, settings_);
    }

    ScratchFolder folder_;
    SurfaceSettings settings_;
};

// Bitmaps store their rows bottom up, so a top-down match shows that the rows were flipped. With
// no flags, the surface takes the primary format.
TEST_F(ImageLoading, BitmapComesRightSideUp) {
    ASSERT_TRUE(writeBmp24(folder_.file("rows.bmp"), twoRows()));
    auto surface = load("rows.bmp", 0);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format(), settings_.primaryFormat);
    EXPECT_EQ(pixelsOf(*surface), twoRows().pixels);
}

// Every case adds canvasSystemArgb so the results compare as exact ARGB. With alpha alone, the
// brightness is the mean of the channels: (0x30 + 0x60 + 0x90) / 3 = 0x60 becomes the alpha, over
// white. With canvasColor the colour is kept. With canvasMasked only black turns transparent and
// the rest stay opaque.
TEST_F(ImageLoading, FlagsDecideAlphaAndColour) {
    ASSERT_TRUE(writeBmp24(folder_.file("three.bmp"), threeColours()));
    struct Case {
        const char* name;
        int flags;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"opaque", 0, {0xFF000000, 0xFF306090, 0xFFFFFFFF}},
        {"alpha: white, brightness as alpha", canvasAlpha, {0x00FFFFFF, 0x60FFFFFF, 0xFFFFFFFF}},
        {"alpha with colour", canvasAlpha | canvasColor, {0x00000000, 0x60306090, 0xFFFFFFFF}},
        {"alpha masked: black transparent",
         canvasAlpha | canvasMasked,
         {0x00000000, 0xFF306090, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        auto surface = load("three.bmp", c.flags | canvasSystemArgb);
        ASSERT_NE(surface, nullptr) << c.name;
        EXPECT_EQ(pixelsOf(*surface), c.expected) << c.name;
    }
}

// A PNG's own alpha is kept only when canvasAlpha is asked for. Otherwise every alpha reads 0xFF
// with the colour unchanged, even where the alpha was 0.
TEST_F(ImageLoading, PngKeepsItsOwnAlphaWhenAlphaIsAsked) {
    const TestImage image{3, 1, {0x80FF0000, 0x00123456, 0xFF00FF00}};
    ASSERT_TRUE(writePngRgba(folder_.file("alpha.png"), image));
    auto own = load("alpha.png", canvasAlpha | canvasSystemArgb);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(pixelsOf(*own), image.pixels);
    auto opaque = load("alpha.png", canvasSystemArgb);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(pixelsOf(*opaque), (std::vector<uint32_t>{0xFFFF0000, 0xFF123456, 0xFF00FF00}));
}

// The plain TGA has no alpha channel, so with no flags every pixel loads opaque.
TEST_F(ImageLoading, TargaWithAndWithoutAlpha) {
    const TestImage image{2, 2, {0x80102030, 0xFF405060, 0x00708090, 0xC0A0B0C0}};
    ASSERT_TRUE(writeTga(folder_.file("alpha.tga"), image, true));
    ASSERT_TRUE(writeTga(folder_.file("plain.tga"), image, false));
    auto alpha = load("alpha.tga", canvasAlpha | canvasSystemArgb);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(pixelsOf(*alpha), image.pixels);
    auto plain = load("plain.tga", 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(pixelsOf(*plain),
              (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));
}

// A wireless bitmap has no signature: only its name can say what it is. 4 by 2 pixels,
// one byte per row, a set bit is white.
const std::vector<uint8_t> wirelessBitmap{0x00, 0x00, 0x04, 0x02, 0x90, 0x60};
const std::vector<uint32_t> wirelessPixels{0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
                                           0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000};

// Content is checked before the name: a file with no dot, a PNG with two dots and a bitmap named
// .png all load as what they contain.
TEST_F(ImageLoading, ContentDecidesFirst) {
    ASSERT_TRUE(writeBmp24(folder_.file("nodot"), twoRows()));
    ASSERT_TRUE(writePngRgba(folder_.file("a.b.png"), twoRows()));
    ASSERT_TRUE(writeBmp24(folder_.file("named.png"), twoRows()));
    for (const char* name : {"nodot", "a.b.png", "named.png"}) {
        auto surface = load(name, 0);
        ASSERT_NE(surface, nullptr) << name;
        EXPECT_EQ(pixelsOf(*surface), twoRows().pixels) << name;
    }
}

// With no signature to go by, the name decides. Take the text after the first dot, then its last
// extension: "a.png.wbmp" gives "png.wbmp" and then wbmp, which loads. "a.wbmp.b" gives "b", which
// fails.
TEST_F(ImageLoading, UnrecognisedContentFallsBackToTheTextAfterTheFirstDot) {
    for (const char* name : {"plain.wbmp", "a.b.wbmp", "a.png.wbmp", "nodot", "a.wbmp.b"})
        ASSERT_TRUE(writeBytes(folder_.file(name), wirelessBitmap));
    for (const char* name : {"plain.wbmp", "a.b.wbmp", "a.png.wbmp"}) {
        auto surface = load(name, 0);
        ASSERT_NE(surface, nullptr) << name;
        EXPECT_EQ(pixelsOf(*surface), wirelessPixels) << name;
    }
    EXPECT_EQ(load("nodot", 0), nullptr) << "no dot, no extension to go by";
    EXPECT_EQ(load("a.wbmp.b", 0), nullptr) << "the last extension of the rest decides";
}

// The folder is created in lower case, but the path asks for Gfx/Player.PNG with backslashes.
TEST_F(ImageLoading, FilesAreFoundInAnyCaseAndWithBackslashes) {
    ASSERT_EQ(mkdir(folder_.file("gfx").c_str(), 0755), 0);
    ASSERT_TRUE(writePngRgba(folder_.file("gfx/player.png"), twoRows()));
    std::string windowsStyle = folder_.path() + "/Gfx/Player.PNG";
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    auto surface = loadSurface(windowsStyle, 0, settings_);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(pixelsOf(*surface), twoRows().pixels);
}

// Unreadable bytes under a known extension, a missing file and a folder all give null instead of a
// surface.
TEST_F(ImageLoading, WhatCannotBeReadGivesNull) {
    ASSERT_TRUE(writeBytes(folder_.file("garbage.png"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(load("garbage.png", 0), nullptr);
    EXPECT_EQ(load("missing.bmp", 0), nullptr);
    EXPECT_EQ(loadSurface(folder_.path(), 0, settings_), nullptr) << "a folder is not read";
}

// A picture with a different colour in every pixel.
TestImage colourful(int width, int height) {
    TestImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.pixels.push_back(0xFF000000 | i * 0x030507);
    return image;
}

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(ImageLoading, TruncatedOrCorruptFilesGiveNull) {
    const TestImage image = colourful(9, 7);
    ASSERT_TRUE(writeBmp24(folder_.file("whole.bmp"), image));
    ASSERT_TRUE(writeTga(folder_.file("whole.tga"), image, false));
    ASSERT_TRUE(writePngRgba(folder_.file("whole.png"), image));
    const std::vector<uint8_t> bmp = bytesOf(folder_.file("whole.bmp"));
    const std::vector<uint8_t> tga = bytesOf(folder_.file("whole.tga"));
    const std::vector<uint8_t> png = bytesOf(folder_.file("whole.png"));
    // A 9-pixel row at 3 bytes per pixel is 27 bytes, padded up to a multiple of 4: 28.
    const size_t bmpRow = 28;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto cut = [](const std::vector<uint8_t>& bytes, size_t size) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + size);
    };
    auto changed = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    // Byte 21 is the top byte of the bitmap header's little-endian width, so setting it to 0x7F
    // makes the width over two billion.
    const Case cases[] = {
        {"bitmap headers alone", cut(bmp, 54)},
        {"bitmap without its last row", cut(bmp, bmp.size() - bmpRow)},
        {"bitmap cut inside a row", cut(bmp, bmp.size() - bmpRow - 5)},
        {"bitmap of a size larger than any picture", changed(bmp, 21, 0x7F)},
        {"targa cut in half", cut(tga, tga.size() / 2)},
        {"targa without its last pixel", cut(tga, tga.size() - 3)},
        {"png cut in half", cut(png, png.size() / 2)},
        {"png with a changed pixel byte", changed(png, png.size() / 2, png[png.size() / 2] ^ 1)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeBytes(folder_.file("broken"), c.bytes));
        EXPECT_EQ(load("broken", 0), nullptr) << c.name;
    }

    // Bytes that follow a complete bitmap are ignored.
    std::vector<uint8_t> followed = bmp;
    followed.insert(followed.end(), 100, 0x55);
    ASSERT_TRUE(writeBytes(folder_.file("followed.bmp"), followed));
    for (const char* name : {"whole.bmp", "whole.tga", "whole.png", "followed.bmp"}) {
        auto surface = load(name, 0);
        ASSERT_NE(surface, nullptr) << name;
        EXPECT_EQ(pixelsOf(*surface), image.pixels) << name;
    }
}

// With a texture device set and x8r8g8b8 as the colour format, the 3-by-2 picture becomes 4 by 2.
// Column x takes source column x * 3 / 4, which is 0, 0, 1 and 2, so each row repeats its first
// pixel.
TEST_F(ImageLoading, TexturesAreScaledToTheFittedSize) {
    ASSERT_TRUE(writeBmp24(folder_.file("rows.bmp"), twoRows()));
    static TextureCaps device;
    settings_.textureCaps = &device;
    settings_.textureFormats[colourFormat] = surface_formats::x8r8g8b8;
    auto texture = load("rows.bmp", canvasTexture | canvasColor);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), 4);
    ASSERT_EQ(texture->height(), 2);
    const std::vector<uint32_t> p = twoRows().pixels;
    EXPECT_EQ(pixelsOf(*texture),
              (std::vector<uint32_t>{p[0], p[0], p[1], p[2], p[3], p[3], p[4], p[5]}));
}

} // namespace
