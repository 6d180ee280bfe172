// A program run by the packaged runtime, as a user starts it, draws a lit scene with
// sprites and saves the back buffer as a bitmap file; the test reads the file back and
// looks at probe pixels.

#include "scratch_folder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the runtime that carries the program, through the i386 launcher, in the folder;
// its exit status, or -1 when it did not exit by itself.
int runProgramIn(const std::string& program, const std::string& folder) {
    const std::string launcher = EMBER_I386_RUN;
    const std::string runtime = std::string(EMBER_PROGRAMS_DIR) + "/runtime-" + program;
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (chdir(folder.c_str()) != 0 || quiet < 0) _exit(127);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(launcher.c_str(), launcher.c_str(), runtime.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A 24-bit bitmap file as 0xRRGGBB words, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

bool readBmp24(const std::string& path, Picture& picture) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[28] != 24) return false;
    const size_t start = wordAt(bytes, 10);
    picture.width = int(wordAt(bytes, 18));
    picture.height = int(wordAt(bytes, 22));
    const size_t stride = (size_t(picture.width) * 3 + 3) / 4 * 4;
    if (picture.width <= 0 || picture.height <= 0 ||
        bytes.size() < start + stride * size_t(picture.height))
        return false;
    picture.pixels.assign(size_t(picture.width) * picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = &bytes[start + stride * size_t(picture.height - 1 - y)];
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = row + 3 * x;
            picture.pixels[size_t(y) * picture.width + x] = p[2] << 16 | p[1] << 8 | p[0];
        }
    }
    return true;
}

int channel(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }
int brightness(uint32_t rgb) { return channel(rgb, 16) + channel(rgb, 8) + channel(rgb, 0); }

::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > 4)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST(LitSceneProgram, SavesALitBallAndItsSpritesOnTheBackground) {
    ScratchFolder folder;
    ASSERT_EQ(runProgramIn("lit_scene", folder.path()), 0);
    Picture picture;
    ASSERT_TRUE(readBmp24(folder.file("lit_scene.bmp"), picture));
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 120);

    // The ball: about 17 pixels round the middle (80, 60), lit from the left.
    const uint32_t litSide = picture.at(68, 60), darkSide = picture.at(92, 60);
    EXPECT_GT(brightness(litSide), 300) << std::hex << litSide;
    EXPECT_EQ(channel(litSide, 16), channel(litSide, 0)) << "white light on a white ball";
    EXPECT_LT(brightness(darkSide), 30) << std::hex << darkSide;
    // The loaded sprite, full-bright green, 15 pixels round (115, 60).
    EXPECT_TRUE(near(picture.at(115, 60), 0x00FF00));
    EXPECT_TRUE(near(picture.at(104, 50), 0x00FF00));
    // The tinted sprite, 7 pixels round (45, 60).
    EXPECT_TRUE(near(picture.at(45, 60), 0xFFFF00));
    // The camera's clear colour everywhere else.
    for (const auto& [x, y] :
         {std::pair{3, 3}, {156, 3}, {3, 116}, {156, 116}, {80, 100}, {80, 15}, {56, 60}})
        EXPECT_TRUE(near(picture.at(x, y), 0x0000FF)) << x << ", " << y;
}

} // namespace
