/*
 * Runs the LoadBuffer, SaveBuffer and SaveImage commands inside a scratch folder through call.
 * Loading scales a BMP to the buffer's size, with or without the texture filter, and keeps the
 * buffer's origin. A failed load or save returns 0 and leaves the pixels alone. A compiled test
 * program saves drawn buffers, and each file must match, byte for byte, a 24-bit BMP built here,
 * with 16-bit buffers showing their reduced channel values.
 */
#include "command_calls.h"
#include "image_files.h"
#include "program_runner.h"
#include "recording_debugger.h"
#include "scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t blue = 0xFF0000FF;

// The image's buffer for frame 0.
int imageBuffer(int image) { return call<int>("ImageBuffer", image, 0); }

// ReadPixel gives ARGB as an int, and it is reinterpreted as unsigned for comparison with red and
// blue.
uint32_t pixel(int buffer, int x, int y) {
    return static_cast<uint32_t>(call<int>("ReadPixel", x, y, buffer));
}

// 100 x 50: red on the left half, blue on the right.
TestImage halves() {
    TestImage image{100, 50, {}};
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) image.pixels.push_back(x < 50 ? red : blue);
    return image;
}

class BitmapFileCommands : public InScratchFolder {};

// The 100 x 50 picture doubles into a 200 x 100 buffer, so the seam between the halves lands at
// buffer x 100.
TEST_F(BitmapFileCommands, LoadBufferScalesThePictureToTheBufferAndKeepsItsOrigin) {
    ASSERT_TRUE(writeBmp24("halves.bmp", halves()));
    runAsProgram([] {
        for (int filter : {0, 1}) {
            call("TFormFilter", filter);
            const int image = call<int>("CreateImage", 200, 100, 1);
            const int buffer = imageBuffer(image);
            call("SetBuffer", buffer);
            // The origin is set before the load, so the load must keep it.
            call("Origin", 5, 5);
            // The name differs from the file in case, and the load is expected to find it anyway.
            EXPECT_EQ(call<int>("LoadBuffer", buffer, text("Halves.BMP")), 1);
            // Reads go through the origin (5, 5), which the buffer keeps.
            EXPECT_EQ(pixel(buffer, 0, 0), red);
            EXPECT_EQ(pixel(buffer, 97, 0), blue) << "(102, 5) lies right of the seam at 100";
            // Reading x 94 is buffer x 99, the second copy of source pixel 49 and the last red
            // one. With the filter on, it mixes in blue.
            const uint32_t seam = pixel(buffer, 94, 0);
            if (filter)
                EXPECT_TRUE(seam != red && seam != blue) << "smoothed: " << std::hex << seam;
            else
                EXPECT_EQ(seam, red) << "(99, 5) is a doubled pixel of the left half";
            call("SetBuffer", call<int>("FrontBuffer"));
        }
    });
}

// broken.bmp is only a four-byte header.
TEST_F(BitmapFileCommands, WhatCannotBeLoadedOrSavedGivesZeroAndChangesNothing) {
    ASSERT_TRUE(writeBytes("broken.bmp", {'B', 'M', 0, 0}));
    runAsProgram([] {
        const int image = call<int>("CreateImage", 4, 4, 1);
        call("WritePixel", 1, 1, static_cast<int>(red), imageBuffer(image));
        EXPECT_EQ(call<int>("LoadBuffer", imageBuffer(image), text("missing.bmp")), 0);
        EXPECT_EQ(call<int>("LoadBuffer", imageBuffer(image), text("broken.bmp")), 0);
        EXPECT_EQ(pixel(imageBuffer(image), 1, 1), red);
        // A folder and a path through a folder that does not exist both fail.
        EXPECT_EQ(call<int>("SaveBuffer", imageBuffer(image), text(".")), 0) << "a folder";
        EXPECT_EQ(call<int>("SaveImage", image, text("none/image.bmp"), 0), 0);
    });
}

// Reads the whole file, and gives an empty vector if it cannot be opened.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The file of the program's 5 x 3 picture, each channel as the buffer held it (full is
// what a channel of 255 became).
std::vector<uint8_t> savedPicture(uint8_t redFull, uint8_t greenFull, uint8_t blueFull) {
    // The file size 102 is 54 header bytes plus 3 rows of 16. The pixel data starts at 54. After
    // that come a 40-byte info header, width 5, height 3, one plane and 24 bits.
    std::vector<uint8_t> bytes = {'B', 'M', 102, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                  0,   0,   0,   5, 0, 0, 0, 3, 0, 0, 0,  1, 0, 24, 0};
    // The rest of the header is zero.
    bytes.resize(54, 0);
    // Each pixel is stored as blue, green, red. The last row listed, red then blue, is the
    // picture's top row, and the white pixel sits at the bottom right.
    const std::vector<uint8_t> r = {0, 0, redFull}, g = {0, greenFull, 0}, b = {blueFull, 0, 0};
    const std::vector<uint8_t> w = {blueFull, greenFull, redFull};
    // Bottom row first, each padded from 15 bytes to 16.
    for (const auto& row : {std::vector{b, b, b, b, w}, {b, g, g, g, b}, {r, b, b, b, b}}) {
        for (const std::vector<uint8_t>& p : row) bytes.insert(bytes.end(), p.begin(), p.end());
        bytes.push_back(0);
    }
    return bytes;
}

// The Sub folder must exist before the run. The debugger records the program's log lines, then the
// stop and end events, in order.
TEST_F(BitmapFileCommands, AProgramSavesADrawnBufferByteForByte) {
    ASSERT_EQ(mkdir("Sub", 0755), 0);
    RecordingDebugger debugger;
    ASSERT_TRUE(runModuleFile(testProgramModule("saved_bitmaps"), "", &debugger));
    EXPECT_THAT(debugger.events,
                ElementsAre("log buffer saved 1", "log image saved 1", "log nowhere 0",
                            "log 16 bits saved 1", "stop", "info Program has ended"));
    EXPECT_EQ(fileBytes("Sub/Drawn.bmp"), savedPicture(255, 255, 255));
    EXPECT_EQ(fileBytes("Sub/frame.bmp"), savedPicture(255, 255, 255));
    // 248 and 252 are 255 with its low three or two bits cleared.
    EXPECT_EQ(fileBytes("Sub/drawn16.bmp"), savedPicture(248, 252, 248));
}

} // namespace
