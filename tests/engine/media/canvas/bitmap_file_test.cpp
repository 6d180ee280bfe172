/*
 * Tests saveCanvasBmp by saving canvases into a scratch folder and comparing the file's bytes
 * against a 54-byte header followed by 24-bit pixels in blue, green, red order. Rows are stored
 * bottom up and padded to multiples of four bytes. The cases cover the padding, the row order,
 * 16-bit colours widened to 8 bits per channel, the whole surface being saved regardless of origin
 * and viewport, and overwriting versus failing paths.
 */
#include "canvas_pictures.h"
#include "media/canvas/bitmap_file.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t field32(const std::vector<uint8_t>& bytes, size_t at) {
    // Little-endian read; the top byte is widened to uint32_t before its shift of 24, as an int
    // shift of a byte of 128 or more would overflow.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

class BitmapFile : public ::testing::Test {
protected:
    std::vector<uint8_t> saved(gxCanvas& canvas) {
        const std::string path = folder_.file("saved.bmp");
        EXPECT_TRUE(saveCanvasBmp(canvas, path));
        return fileBytes(path);
    }

    ScratchFolder folder_;
};

TEST_F(BitmapFile, OnePixelIsTheHeadersAndOnePaddedRow) {
    auto canvas = makeCanvas(1, 1);
    canvas->setPixel(0, 0, 0xFF123456);
    // File size 58 = 54 header bytes + one row of 3 pixel bytes padded to 4; pixels start at
    // offset 54.
    std::vector<uint8_t> expected = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    // Header size, width, height, planes, bits; then compression to important colours, 0.
    expected.insert(expected.end(), {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0});
    // The remaining info-header fields, compression to important colours, are all zero.
    expected.resize(54, 0);
    // 0xFF123456 has red 0x12, green 0x34 and blue 0x56, stored blue first.
    expected.insert(expected.end(), {0x56, 0x34, 0x12, 0}); // blue, green, red, padding
    EXPECT_EQ(saved(*canvas), expected);
}

TEST_F(BitmapFile, RowsGoBottomUpWithoutPaddingAtFourPixels) {
    auto canvas = makeCanvas(4, 2);
    for (int x = 0; x < 4; ++x) {
        canvas->setPixel(x, 0, 0xFF000010 + x);
        canvas->setPixel(x, 1, 0xFF200000 + (x << 8));
    }
    const std::vector<uint8_t> bytes = saved(*canvas);
    // Four pixels take 12 bytes, already a multiple of four, so two rows add 24 bytes and no
    // padding.
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    // Offsets 2, 18 and 22 hold the file size, width and height.
    EXPECT_EQ(field32(bytes, 2), 78u);
    EXPECT_EQ(field32(bytes, 18), 4u);
    EXPECT_EQ(field32(bytes, 22), 2u);
    // Canvas row 1 comes first; 0xFF200000 + (x << 8) has red 0x20 and green x, giving 0, x, 0x20.
    const std::vector<uint8_t> bottom = {0, 0, 0x20, 0, 1, 0x20, 0, 2, 0x20, 0, 3, 0x20};
    // Canvas row 0: 0xFF000010 + x puts 0x10 + x in the blue byte.
    const std::vector<uint8_t> top = {0x10, 0, 0, 0x11, 0, 0, 0x12, 0, 0, 0x13, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 54, bytes.begin() + 66), bottom);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 66, bytes.end()), top);
}

TEST_F(BitmapFile, RowsArePaddedToFourBytes) {
    auto canvas = makeCanvas(5, 1);
    canvas->setClsColor(0xFFFFFFFF);
    canvas->cls();
    const std::vector<uint8_t> bytes = saved(*canvas);
    // Five pixels take 15 bytes, padded to 16.
    ASSERT_EQ(bytes.size(), 54u + 16);
    // The last pixel's red byte, 255, then the single padding byte.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 2, bytes.end()), (std::vector<uint8_t>{255, 0}));
}

TEST_F(BitmapFile, SixteenBitColoursKeepTheirLowBitsZero) {
    auto canvas = makeCanvas(1, 1, surface_formats::r5g6b5);
    canvas->setPixel(0, 0, 0xFFFFFFFF);
    const std::vector<uint8_t> bytes = saved(*canvas);
    ASSERT_EQ(bytes.size(), 58u);
    // White stored in 5-6-5 bits reads back as 248 blue, 252 green and 248 red, its low bits zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 54, bytes.begin() + 57),
              (std::vector<uint8_t>{248, 252, 248}));
}

TEST_F(BitmapFile, TheWholeSurfaceWhateverTheOriginAndViewport) {
    auto canvas = makeCanvas(2, 1);
    canvas->setPixel(0, 0, 0xFF0000FF);
    canvas->setPixel(1, 0, 0xFF00FF00);
    canvas->setOrigin(1, 0);
    canvas->setViewport(1, 0, 1, 1);
    const std::vector<uint8_t> bytes = saved(*canvas);
    // Blue 0xFF0000FF gives 255, 0, 0 and green gives 0, 255, 0; both are saved, then two padding
    // bytes follow.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 54, bytes.end()),
              (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0}));
}

TEST_F(BitmapFile, ReplacesAnOlderFileAndFailsWhereNoFileCanBeMade) {
    auto canvas = makeCanvas(1, 1);
    const std::string path = folder_.file("old.bmp");
    // A 1000-byte older file; the 58-byte result shows it was truncated rather than partly
    // overwritten.
    std::ofstream(path) << std::string(1000, 'x');
    EXPECT_TRUE(saveCanvasBmp(*canvas, path));
    EXPECT_EQ(fileBytes(path).size(), 58u);
    EXPECT_FALSE(saveCanvasBmp(*canvas, folder_.path())) << "a folder";
    EXPECT_FALSE(saveCanvasBmp(*canvas, folder_.file("missing/new.bmp"))) << "no such folder";
}

} // namespace
