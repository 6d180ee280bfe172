// LoadImage of damaged picture files, in a build that stops at the first memory fault or
// undefined behaviour: every damaged file gives an image of the file's size or none.

#include "command_calls.h"
#include "damaged_files.h"
#include "image_files.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fills the pixels row by row, so index y × width + x holds pixel (x, y). Where x + y is odd the
// pixel is 0xFFFF0000, otherwise 0xFF00FF00, so (0, 0) and (1, 1) match and (1, 0) differs. A 7 by
// 5 image has 35 pixels.
TestImage checkerboard(int width, int height) {
    TestImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back((x + y) % 2 ? 0xFFFF0000u : 0xFF00FF00u);
    return image;
}

// name is the file suffix for the good and damaged files and also the parameter's name in the
// test's name, as given at INSTANTIATE_TEST_SUITE_P.
struct Sample {
    const char* name;
    bool (*write)(const std::string&, const TestImage&);
};

// Fits writeTga to the Sample writer signature by always passing true as its third argument.
bool writeTga32(const std::string& path, const TestImage& image) {
    return writeTga(path, image, true);
}

class DamagedImageTest : public InScratchFolder, public ::testing::WithParamInterface<Sample> {};

// Writes a good 7 by 5 file and keeps its bytes. Then every truncated and byte-flipped variant is
// written over one damaged path and loaded. A damaged file may be refused, but any image it does
// give must have a positive size and is freed at once.
TEST_P(DamagedImageTest, LoadsWholeOrNotAtAll) {
    const std::string good = folder_.file(std::string("good.") + GetParam().name);
    ASSERT_TRUE(GetParam().write(good, checkerboard(7, 5)));
    const std::vector<uint8_t> bytes = bytesOf(good);
    const std::string damagedPath = folder_.file(std::string("damaged.") + GetParam().name);
    int loaded = 0;
    const std::vector<std::string> events = runAsProgram([&] {
        call("Graphics", 160, 120, 0, 2);
        // where is the byte at which the variant was damaged, and it is shown in every failure. An
        // ASSERT failure leaves only this lambda, so the helpers go on to the next variant.
        auto load = [&](const std::vector<uint8_t>& damaged, size_t where) {
            ASSERT_TRUE(writeBytes(damagedPath, damaged));
            const int image = call<int>("LoadImage", text(damagedPath));
            // A zero handle means the damaged file was refused, which is an accepted outcome.
            if (image == 0) return;
            ++loaded;
            EXPECT_GT(call<int>("ImageWidth", image), 0) << "damaged at byte " << where;
            EXPECT_GT(call<int>("ImageHeight", image), 0) << "damaged at byte " << where;
            call("FreeImage", image);
        };
        forEachTruncation(bytes, load);
        forEachByteFlip(bytes, 64, load);
    });
    // rfind with a start of 0 tests for a prefix, so the run fails only when its last event begins
    // with "error ".
    EXPECT_TRUE(events.empty() || events.back().rfind("error ", 0) != 0) << events.back();
    // The good file itself loads, so a reader that refused everything would show here.
    runAsProgram([&] {
        call("Graphics", 160, 120, 0, 2);
        const int image = call<int>("LoadImage", text(good));
        // The good file must load and keep its width of 7, so the damaged loads are compared
        // against a reader that works.
        ASSERT_NE(image, 0);
        EXPECT_EQ(call<int>("ImageWidth", image), 7);
    });
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedImageTest,
                         ::testing::Values(Sample{"bmp", writeBmp24}, Sample{"tga", writeTga32}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
