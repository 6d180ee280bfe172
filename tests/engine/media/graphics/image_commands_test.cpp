/*
 * Tests the image commands: loading from BMP files, frame checks, handles, drawing with and
 * without the mask, tiling, transforms, copying and grabbing. Each test body runs as a program
 * through runAsProgram, and the test checks the returned events for a runtime error or a normal
 * end. Images are built from letter rows with imageOf and read back the same way with rowsOf. The
 * ImageCommands fixture gives each test a scratch folder for the BMP files it writes with
 * writeBmp24 before the run.
 */
#include "command_calls.h"
#include "image_files.h"
#include "scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// These are ARGB values with full alpha, which is the form pixel() returns after its cast.
constexpr uint32_t black = 0xFF000000;
constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t green = 0xFF00FF00;
constexpr uint32_t blue = 0xFF0000FF;

int frontBuffer() { return call<int>("FrontBuffer"); }
int imageBuffer(int image, int frame = 0) { return call<int>("ImageBuffer", image, frame); }

uint32_t pixel(int buffer, int x, int y) {
    return static_cast<uint32_t>(call<int>("ReadPixel", x, y, buffer));
}

void write(int buffer, int x, int y, uint32_t argb) {
    call("WritePixel", x, y, static_cast<int>(argb), buffer);
}

int width(int image) { return call<int>("ImageWidth", image); }
int height(int image) { return call<int>("ImageHeight", image); }
std::pair<int, int> handle(int image) {
    return {call<int>("ImageXHandle", image), call<int>("ImageYHandle", image)};
}

// A new image of one frame, each pixel of the rows a colour: '#' red, 'g' green, '.'
// black (the mask colour).
int imageOf(const std::vector<std::string>& rows) {
    // Any letter other than '.' and '#' is written green; '.' pixels are left as the black a new
    // image holds.
    const int image = call<int>("CreateImage", static_cast<int>(rows[0].size()),
                                static_cast<int>(rows.size()), 1);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != '.')
                write(imageBuffer(image), static_cast<int>(x), static_cast<int>(y),
                      rows[y][x] == '#' ? red : green);
    return image;
}

// The rows of a buffer region in the letters of imageOf ('?' for any other colour).
std::vector<std::string> rowsOf(int buffer, int left, int top, int w, int h) {
    std::vector<std::string> rows;
    for (int y = top; y < top + h; ++y) {
        std::string row;
        for (int x = left; x < left + w; ++x) {
            const uint32_t argb = pixel(buffer, x, y);
            // '?' shows up any colour that is neither of the three, so a blend or a stray write is
            // visible in a failed comparison.
            row += argb == red ? '#' : argb == green ? 'g' : argb == black ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

void clearFront(int r, int g, int b) {
    call("ClsColor", r, g, b);
    call("Cls");
}

// A 64 x 32 strip of 16 x 16 cells; cell (column, row) has red column x 64 and green
// row x 128, values that 16-bit buffers hold exactly.
uint32_t cellColour(int column, int row) { return black | column << 22 | row << 15; }

TestImage cellStrip() {
    // The strip holds 4 cells across and 2 down; numbered row by row, cells 0 to 3 are the top row
    // and 4 to 7 the bottom.
    TestImage strip{64, 32, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) strip.pixels.push_back(cellColour(x / 16, y / 16));
    return strip;
}

class ImageCommands : public ::testing::Test {
protected:
    std::string path(const std::string& name) { return folder_.file(name); }

    int loadAnim(const std::string& file, int cellWidth, int cellHeight, int first, int count) {
        return call<int>("LoadAnimImage", text(file), cellWidth, cellHeight, first, count);
    }

    ScratchFolder folder_;
};

TEST_F(ImageCommands, LoadAnimImageCutsCellsRowByRowFromTheFirst) {
    ASSERT_TRUE(writeBmp24(path("strip.bmp"), cellStrip()));
    runAsProgram([&] {
        // First 5 with count 3 takes cells 5, 6 and 7, which are columns 1 to 3 of row 1; both
        // corners of each frame are checked.
        const int image = loadAnim(path("strip.bmp"), 16, 16, 5, 3);
        ASSERT_NE(image, 0);
        EXPECT_EQ(width(image), 16);
        EXPECT_EQ(height(image), 16);
        for (int frame = 0; frame < 3; ++frame)
            for (auto [x, y] : {std::pair{0, 0}, {15, 15}})
                EXPECT_EQ(pixel(imageBuffer(image, frame), x, y), cellColour(1 + frame, 1))
                    << "frame " << frame;

        // First 2 with count 3 takes cells 2, 3 and 4, wrapping from the end of row 0 to the start
        // of row 1.
        const int wrapping = loadAnim(path("strip.bmp"), 16, 16, 2, 3);
        const std::pair<int, int> cells[] = {{2, 0}, {3, 0}, {0, 1}};
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(pixel(imageBuffer(wrapping, frame), 8, 8),
                      cellColour(cells[frame].first, cells[frame].second));
    });
}

TEST_F(ImageCommands, LoadAnimImageFailsForCellsSmallerThanAPixel) {
    ASSERT_TRUE(writeBmp24(path("strip.bmp"), cellStrip()));
    const std::vector<std::string> events = runAsProgram([&] {
        // A zero width, a negative height and a missing file each return 0 without an error, so
        // the program still ends normally.
        EXPECT_EQ(loadAnim(path("strip.bmp"), 0, 16, 0, 1), 0);
        EXPECT_EQ(loadAnim(path("strip.bmp"), 16, -1, 0, 1), 0);
        EXPECT_EQ(loadAnim(path("missing.bmp"), 16, 16, 0, 1), 0);
    });
    EXPECT_THAT(events, Contains("info Program has ended"));
}

TEST_F(ImageCommands, LoadsFromNamesInAnyCaseWithBackslashesAndRefusesBrokenFiles) {
    // The folder and file are created in lower case, but the program asks for "GFX/Ball.BMP"
    // written with backslashes.
    ASSERT_EQ(mkdir(path("gfx").c_str(), 0755), 0);
    ASSERT_TRUE(writeBmp24(path("gfx/ball.bmp"), cellStrip()));
    // The file has a "BM" start followed by too few bytes to be a bitmap.
    ASSERT_TRUE(writeBytes(path("gfx/broken.bmp"), {'B', 'M', 1, 2, 3, 4, 5}));
    std::string windowsStyle = folder_.path() + "/GFX/Ball.BMP";
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    runAsProgram([&] {
        const int image = call<int>("LoadImage", text(windowsStyle));
        ASSERT_NE(image, 0);
        EXPECT_EQ(width(image), 64);
        // Pixel (63, 31) lies in cell (3, 1), the bottom right cell.
        EXPECT_EQ(pixel(imageBuffer(image), 63, 31), cellColour(3, 1));
        // 32 x 32 cells split the 64 x 32 strip into 2 cells, so first 1 with count 1 still fits.
        EXPECT_NE(loadAnim(windowsStyle, 32, 32, 1, 1), 0);
        EXPECT_EQ(call<int>("LoadImage", text(path("gfx/broken.bmp"))), 0);
        EXPECT_EQ(loadAnim(path("gfx/broken.bmp"), 1, 1, 0, 1), 0);
    });
}

TEST_F(ImageCommands, RaiseTheirRuntimeErrors) {
    ASSERT_TRUE(writeBmp24(path("strip.bmp"), cellStrip()));
    const std::string strip = path("strip.bmp");
    struct Case {
        const char* name;
        std::function<void(int image)> body;
        const char* message;
    };
    // The strip holds 8 cells, so first 6 with count 3 needs cells 6 to 8 and runs out. The last
    // case relies on a Graphics call leaving earlier images dead.
    const Case cases[] = {
        {"count 0", [&](int) { loadAnim(strip, 16, 16, 0, 0); }, "Illegal frame count"},
        {"first -1", [&](int) { loadAnim(strip, 16, 16, -1, 1); }, "Illegal first frame"},
        {"beyond the strip", [&](int) { loadAnim(strip, 16, 16, 6, 3); },
         "Not enough frames in bitmap"},
        {"no frames", [](int) { width(call<int>("CreateImage", 4, 4, 0)); },
         "Image frame out of range"},
        {"frame 1 of 1", [](int image) { call("DrawImage", image, 0, 0, 1); },
         "Image frame out of range"},
        {"negative frame", [](int image) { imageBuffer(image, -1); }, "Image frame out of range"},
        {"freed",
         [](int image) {
             call("FreeImage", image);
             call("MidHandle", image);
         },
         "Image does not exist"},
        {"from the mode before",
         [](int image) {
             call("Graphics", 320, 200, 0, 2);
             call("DrawBlock", image, 0, 0, 0);
         },
         "Image does not exist"},
    };
    for (const Case& c : cases) {
        // Every case starts from a new 8 x 8 image with one frame.
        const std::vector<std::string> events = runAsProgram([&] {
            const int image = call<int>("CreateImage", 8, 8, 1);
            c.body(image);
        });
        EXPECT_THAT(events, Contains(std::string("error ") + c.message)) << c.name;
        EXPECT_THAT(events, Not(Contains("info Program has ended"))) << c.name;
    }
}

// Without a debugger nothing checks for a frame: an image without frames is one that the
// commands work on over no frames (nothing to do) and whose frames give 0.
TEST_F(ImageCommands, AnImageWithoutFramesIsHandledWithoutADebugger) {
    bool ended = false;
    runAsProgram(
        [&] {
            const int image = call<int>("CreateImage", 8, 8, 0);
            ASSERT_NE(image, 0);
            const int front = frontBuffer();
            clearFront(0, 0, 255);
            const int solid = call<int>("CreateImage", 8, 8, 1);
            for (const char* command : {"DrawImage", "DrawBlock", "TileImage", "TileBlock"})
                call(command, image, 0, 0, 0);
            call("DrawImageRect", image, 0, 0, 0, 0, 4, 4, 0);
            call("DrawBlockRect", image, 0, 0, 0, 0, 4, 4, 0);
            call("GrabImage", image, 0, 0, 0);
            call("MaskImage", image, 255, 0, 255);
            call("HandleImage", image, 3, 3);
            call("MidHandle", image);
            call("ScaleImage", image, 2.0f, 2.0f);
            call("ResizeImage", image, 20.0f, 20.0f);
            call("RotateImage", image, 30.0f);
            call("TFormImage", image, 1.0f, 0.0f, 0.0f, 1.0f);
            EXPECT_EQ(pixel(front, 0, 0), blue) << "nothing drawn";
            EXPECT_EQ(width(image), 0);
            EXPECT_EQ(height(image), 0);
            EXPECT_EQ(handle(image), std::pair(0, 0));
            EXPECT_EQ(imageBuffer(image), 0);
            EXPECT_EQ(call<int>("SaveImage", image, text(path("none.bmp")), 0), 0);
            EXPECT_EQ(call<int>("ImagesOverlap", image, 0, 0, solid, 0, 0), 0);
            EXPECT_EQ(call<int>("ImagesCollide", solid, 0, 0, 0, image, 0, 0, 0), 0);
            EXPECT_EQ(call<int>("ImageRectOverlap", image, 0, 0, 0, 0, 8, 8), 0);
            EXPECT_EQ(call<int>("ImageRectCollide", image, 0, 0, 0, 0, 0, 8, 8), 0);
            // Even a frameless image copies to a new, distinct handle, and the copy is also 0
            // wide.
            const int copy = call<int>("CopyImage", image);
            EXPECT_NE(copy, 0);
            EXPECT_NE(copy, image);
            EXPECT_EQ(width(copy), 0);
            EXPECT_EQ(imageBuffer(solid, 1), 0) << "a frame past the last";
            EXPECT_EQ(imageBuffer(solid, -1), 0);
            call("FreeImage", copy);
            call("FreeImage", image);
            // This runs last, so it stays false if any call above stopped the program.
            ended = true;
        },
        false);
    EXPECT_TRUE(ended);
}

TEST_F(ImageCommands, FreeImageIgnoresWhatIsNotALiveImage) {
    const std::vector<std::string> events = runAsProgram([] {
        // A number that was never an image, and an image freed twice, both pass without an error.
        call("FreeImage", 12345);
        const int image = call<int>("CreateImage", 8, 8, 1);
        call("FreeImage", image);
        call("FreeImage", image);
    });
    EXPECT_THAT(events, Contains("info Program has ended"));
}

TEST_F(ImageCommands, HandlesAndTheirDefaults) {
    runAsProgram([] {
        const int image = call<int>("CreateImage", 5, 5, 2);
        EXPECT_EQ(handle(image), std::pair(0, 0));
        // MidHandle halves with integer division: 5 / 2 gives (2, 2). With AutoMidHandle on, a new
        // 7 x 3 image gets (3, 1).
        call("MidHandle", image);
        EXPECT_EQ(handle(image), std::pair(2, 2));
        EXPECT_EQ(call<int>("ImageXHandle", image), 2);
        call("HandleImage", image, -1, 4);
        EXPECT_EQ(handle(image), std::pair(-1, 4));
        call("AutoMidHandle", 1);
        EXPECT_EQ(handle(call<int>("CreateImage", 7, 3, 1)), std::pair(3, 1));
        call("AutoMidHandle", 0);
        EXPECT_EQ(handle(call<int>("CreateImage", 7, 3, 1)), std::pair(0, 0));
    });
}

TEST_F(ImageCommands, DrawImageKeysOutTheMaskColourAndDrawBlockDoesNot) {
    runAsProgram([] {
        // The 4 x 4 image has red at (1, 1) and (2, 1), green below them, and a black border in
        // the mask colour.
        const int image = imageOf({"....", ".##.", ".gg.", "...."});
        const int front = frontBuffer();
        clearFront(0, 0, 255);
        // DrawImage skips the black border, so (10, 10) stays blue; DrawBlock at x 20 copies the
        // black too.
        call("DrawImage", image, 10, 10, 0);
        call("DrawBlock", image, 20, 10, 0);
        call("HandleImage", image, 1, 1);
        call("DrawImage", image, 31, 11, 0);
        // Once red is the mask, the drawing at (40, 10) shows the black border, skips the red
        // pixels and keeps the green ones.
        call("MaskImage", image, 255, 0, 0);
        call("DrawImage", image, 41, 11, 0);
        // The 2 x 2 part from (1, 2) is drawn with handle (1, 1), so its corner lands at (50, 10).
        // That gives green at (50, 10) and, from image pixel (2, 3), black at (51, 11).
        call("DrawImageRect", image, 51, 11, 1, 2, 2, 2, 0);
        EXPECT_EQ(pixel(front, 10, 10), blue);
        EXPECT_EQ(pixel(front, 11, 11), red);
        EXPECT_EQ(pixel(front, 20, 10), black);
        EXPECT_EQ(pixel(front, 30, 10), blue) << "the handle moved it left and up";
        EXPECT_EQ(pixel(front, 31, 11), red);
        EXPECT_EQ(pixel(front, 41, 11), blue) << "red is the mask colour now";
        EXPECT_EQ(pixel(front, 40, 10), black);
        EXPECT_EQ(pixel(front, 41, 12), green);
        EXPECT_EQ(pixel(front, 50, 10), green) << "the part from (1, 2), handle applied";
        EXPECT_EQ(pixel(front, 51, 11), black);
        EXPECT_EQ(pixel(front, 52, 12), blue) << "beyond the part";
    });
}

TEST_F(ImageCommands, TileImageLinesATileUpWithItsPosition) {
    runAsProgram([] {
        // The tile is 3 x 2, and its right column is mask colour.
        const int image = imageOf({"#g.", "gg."});
        const int front = frontBuffer();
        clearFront(0, 0, 255);
        call("TileImage", image, 0, 0, 0);
        EXPECT_EQ(pixel(front, 0, 0), red) << "a tile corner at (0, 0)";
        EXPECT_EQ(pixel(front, 2, 0), blue) << "masked";
        EXPECT_EQ(pixel(front, 3, 2), red);
        // Tiles repeat every 3 x 2 pixels from (0, 0), so (399, 298) is the corner of tile 133
        // across and 149 down, which is red.
        EXPECT_EQ(pixel(front, 399, 298), red) << "to the far corner: 399 = 3 x 133";

        // Tile corners fall at x ≡ 1 (mod 3) and y ≡ 1 (mod 2). (0, 0) is then tile column 2, row
        // 1, a mask pixel that TileBlock still draws black.
        call("TileBlock", image, 4, -1, 0);
        EXPECT_EQ(pixel(front, 4, 1), red) << "x 4, y -1 plus whole tiles";
        EXPECT_EQ(pixel(front, 1, 1), red);
        EXPECT_EQ(pixel(front, 0, 0), black) << "solid";

        call("Origin", 10, 20);
        call("Viewport", 100, 100, 50, 50);
        call("HandleImage", image, 1, 0);
        call("TileImage", image, 0, 0, 0);
        call("SetBuffer", front);
        // Tiles at origin + (0, 0) - handle = (9, 20) plus whole tiles: (99, 100) and on.
        EXPECT_EQ(pixel(front, 100, 100), green);
        EXPECT_EQ(pixel(front, 102, 102), red);
        EXPECT_EQ(pixel(front, 96, 98), black) << "outside the viewport, as TileBlock left it";
    });
}

TEST_F(ImageCommands, RotateImageByNinetyTurnsClockwiseAboutTheHandle) {
    // A quarter turn maps pixels exactly, so the result must be the same with and without the
    // filter.
    for (int filter : {0, 1}) {
        runAsProgram([&] {
            call("TFormFilter", filter);
            const int image = imageOf({"ggg#", "gggg"});
            call("HandleImage", image, 1, 1);
            // The 4 x 2 frame becomes 2 x 4, while the handle keeps its value (1, 1).
            call("RotateImage", image, 90.0f);
            EXPECT_EQ(width(image), 2);
            EXPECT_EQ(height(image), 4);
            EXPECT_EQ(handle(image), std::pair(1, 1));
            EXPECT_THAT(rowsOf(imageBuffer(image), 0, 0, 2, 4), ElementsAre("gg", "gg", "gg", "g#"))
                << "the top right corner goes to the bottom right";
        });
    }
}

TEST_F(ImageCommands, ScaleResizeAndSingularTransforms) {
    runAsProgram([] {
        const int image = call<int>("CreateImage", 10, 10, 1);
        call("ScaleImage", image, 2.0f, 2.0f);
        EXPECT_EQ(width(image), 20);
        EXPECT_EQ(height(image), 20);
        EXPECT_EQ(handle(image), std::pair(0, 0));
        call("ResizeImage", image, 30.0f, 5.0f);
        EXPECT_EQ(width(image), 30);
        EXPECT_EQ(height(image), 5);
        // A zero scale and the matrix 1, 2, 2, 4 both have determinant 0, so each leaves the frame
        // as it was.
        call("ScaleImage", image, 0.0f, 1.0f);
        EXPECT_EQ(width(image), 30) << "no inverse: the frame stays";
        call("TFormImage", image, 1.0f, 2.0f, 2.0f, 4.0f);
        EXPECT_EQ(width(image), 30);
        call("ScaleImage", image, 1e6f, 1.0f);
        EXPECT_EQ(width(image), 30) << "too large for a canvas";
        // Mirroring about a handle at x 0 puts the frame at -30 to 0 relative to its position, so
        // the handle becomes (30, 0).
        call("ScaleImage", image, -1.0f, 1.0f);
        EXPECT_EQ(handle(image), std::pair(30, 0)) << "mirrored about its handle";
    });
}

TEST_F(ImageCommands, ScaledFramesAreSmoothedOnlyWhileTFormFilterIsOn) {
    runAsProgram([] {
        for (int filter : {1, 0}) {
            call("TFormFilter", filter);
            // The 2 x 1 image becomes 8 x 1, and x 3 is the last pixel of the red half. Without
            // the filter it stays red; with the filter it is a blend.
            const int image = imageOf({"#g"});
            call("ScaleImage", image, 4.0f, 1.0f);
            const uint32_t between = pixel(imageBuffer(image), 3, 0);
            if (filter)
                EXPECT_TRUE(between != red && between != green) << std::hex << between;
            else
                EXPECT_EQ(between, red);
        }
    });
}

TEST_F(ImageCommands, FreeingOrTransformingTheCurrentBufferMakesTheFrontCurrent) {
    runAsProgram([] {
        const int front = frontBuffer();
        // Both commands leave the current buffer on a frame that no longer stands, and each must
        // hand the current buffer back to the front.
        for (const char* command : {"FreeImage", "RotateImage"}) {
            const int image = call<int>("CreateImage", 4, 4, 1);
            call("SetBuffer", imageBuffer(image));
            if (std::string(command) == "FreeImage")
                call("FreeImage", image);
            else
                call("RotateImage", image, 45.0f);
            EXPECT_EQ(call<int>("GraphicsBuffer"), front) << command;
        }
    });
}

TEST_F(ImageCommands, CopyImageCopiesPixelsHandlesAndMasks) {
    runAsProgram([] {
        const int image = imageOf({"#.", ".g"});
        call("HandleImage", image, 1, 0);
        call("MaskImage", image, 0, 255, 0);
        const int copy = call<int>("CopyImage", image);
        ASSERT_NE(copy, 0);
        // The original is changed after copying, to show the copy has its own pixels.
        write(imageBuffer(image), 0, 0, blue);
        EXPECT_THAT(rowsOf(imageBuffer(copy), 0, 0, 2, 2), ElementsAre("#.", ".g"));
        EXPECT_EQ(handle(copy), std::pair(1, 0));
        EXPECT_EQ(handle(image), std::pair(1, 0)) << "the original keeps its handle";
        clearFront(0, 0, 255);
        // The copy's handle (1, 0) puts its corner at (10, 10). Its green pixel (1, 1) is masked,
        // leaving blue, while its black pixel (1, 0) is drawn.
        call("DrawImage", copy, 11, 10, 0);
        EXPECT_EQ(pixel(frontBuffer(), 11, 11), blue) << "green is the copy's mask colour";
        EXPECT_EQ(pixel(frontBuffer(), 11, 10), black);
    });
}

TEST_F(ImageCommands, GrabImageTakesWhatDrawingTheFrameThereWouldCover) {
    runAsProgram([] {
        const int front = frontBuffer();
        clearFront(0, 0, 0);
        // With handle (1, 1), grabbing at (51, 51) starts at (50, 50), so frame pixel (0, 0) takes
        // the red.
        write(front, 50, 50, red);
        const int image = call<int>("CreateImage", 4, 4, 1);
        call("HandleImage", image, 1, 1);
        call("GrabImage", image, 51, 51, 0);
        EXPECT_EQ(pixel(imageBuffer(image), 0, 0), red);
        write(imageBuffer(image), 0, 0, blue);
        call("Origin", 10, 0);
        // The frame pixel was overwritten with blue first, so red can only come back from a fresh
        // grab.
        call("GrabImage", image, 41, 51, 0);
        EXPECT_EQ(pixel(imageBuffer(image), 0, 0), red) << "from (41 + 10 - 1, 51 - 1) on";
        EXPECT_EQ(pixel(imageBuffer(image), 1, 0), black);
    });
}

} // namespace
