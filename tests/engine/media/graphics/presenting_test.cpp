#include "media/canvas/canvas.h"
#include "media/graphics/gx_graphics.h"
#include "media/window/gx_runtime.h"
#include "recording_debugger.h"
#include "scratch_folder.h"
#include "sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t green = 0xFF00FF00;

// A frame the dummy video driver wrote when the window was updated, read back as
// 0xRRGGBB pixels.
class Frame {
public:
    explicit Frame(const std::string& file) {
        if (SDL_Surface* loaded = SDL_LoadBMP(file.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Frame() { SDL_FreeSurface(surface_); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    uint32_t pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// A frame's pixel matches a colour within the precision of a 16-bit buffer, widened
// back to 8 bits per channel as SDL widens it.
::testing::AssertionResult nearly(uint32_t pixel, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        const int difference = int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF);
        if (difference < -8 || difference > 8)
            return ::testing::AssertionFailure() << std::hex << pixel << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

// A runtime whose window's frames the dummy video driver saves as files in a folder of
// the test's own; each test reads the frames presented since it last looked.
class Presenting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(getcwd(previousFolder_, sizeof previousFolder_));
        ASSERT_EQ(chdir(folder_.path().c_str()), 0);
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        runtime_ = gxRuntime::openRuntime(nullptr, "", &debugger_);
        ASSERT_NE(runtime_, nullptr);
    }
    void TearDown() override {
        gxRuntime::closeRuntime(runtime_);
        unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
        ASSERT_EQ(chdir(previousFolder_), 0);
    }

    // Opens a mode and waits for the repaint that shows its cleared front buffer.
    gxGraphics* open(int width, int height, int depth, int flags) {
        gxGraphics* graphics = openGraphics(runtime_, width, height, depth, 0, flags);
        if (graphics) awaitFrames();
        return graphics;
    }

    // Pumps until a frame has been presented (or a few seconds have passed); the frames
    // presented meanwhile.
    std::vector<std::string> awaitFrames() {
        std::vector<std::string> frames;
        for (int i = 0; i < 300 && frames.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            runtime_->keepRunning();
            frames = newFrames();
        }
        return frames;
    }

    std::vector<std::string> allFrames() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            files.push_back(entry.path().string());
        // "SDL_window<id>-<frame number, 8 digits>.bmp": the number orders them.
        std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
            return a.substr(a.rfind('-')) < b.substr(b.rfind('-'));
        });
        return files;
    }

    // The frames presented since the last call.
    std::vector<std::string> newFrames() {
        std::vector<std::string> files = allFrames();
        std::vector<std::string> fresh(files.begin() + framesSeen_, files.end());
        framesSeen_ = files.size();
        return fresh;
    }

    ScratchFolder folder_;
    char previousFolder_[4096] = {};
    RecordingDebugger debugger_;
    gxRuntime* runtime_ = nullptr;
    size_t framesSeen_ = 0;
};

TEST_F(Presenting, AWindowedFlipShowsTheBackBufferOnceItChanged) {
    gxGraphics* graphics = open(64, 48, 0, graphicsWindowed);
    ASSERT_NE(graphics, nullptr);
    gxCanvas* back = graphics->getBackCanvas();
    back->setColor(red);
    back->rect(10, 10, 20, 20, true);
    graphics->flip(false);
    const std::vector<std::string> frames = newFrames();
    ASSERT_EQ(frames.size(), 1u);
    Frame frame(frames[0]);
    ASSERT_TRUE(frame.valid());
    EXPECT_EQ(frame.width(), 64);
    EXPECT_EQ(frame.height(), 48);
    EXPECT_EQ(frame.pixel(15, 15), 0xFF0000u);
    EXPECT_EQ(frame.pixel(5, 5), 0u);
    EXPECT_EQ(frame.pixel(30, 30), 0u);

    graphics->flip(false);
    EXPECT_TRUE(newFrames().empty()) << "nothing was drawn since the last frame";
}

TEST_F(Presenting, TheScaledWindowStretchesTheBufferOverItsClientArea) {
    runtime_->closeGraphics(open(400, 300, 0, graphicsWindowed));
    gxGraphics* graphics = open(640, 480, 0, graphicsWindowed | graphicsScaled);
    ASSERT_NE(graphics, nullptr);
    gxCanvas* back = graphics->getBackCanvas();
    back->setColor(red);
    back->rect(320, 0, 320, 480, true);
    graphics->flip(true);
    const std::vector<std::string> frames = newFrames();
    ASSERT_EQ(frames.size(), 1u);
    Frame frame(frames[0]);
    ASSERT_TRUE(frame.valid());
    EXPECT_EQ(frame.width(), 400);
    EXPECT_EQ(frame.height(), 300);
    EXPECT_EQ(frame.pixel(205, 150), 0xFF0000u);
    EXPECT_EQ(frame.pixel(399, 299), 0xFF0000u);
    EXPECT_EQ(frame.pixel(195, 150), 0u);
}

TEST_F(Presenting, FullScreenStretchesEachFlippedFrameOverTheDesktop) {
    gxGraphics* graphics = open(640, 480, 16, 0);
    ASSERT_NE(graphics, nullptr);
    gxCanvas* back = graphics->getBackCanvas();
    back->setColor(green);
    back->rect(0, 240, 640, 240, true);
    graphics->flip(false);
    graphics->flip(false);
    const std::vector<std::string> frames = newFrames();
    ASSERT_EQ(frames.size(), 2u) << "every flip shows a frame";
    Frame first(frames[0]);
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.width(), runtime_->desktop().width);
    EXPECT_EQ(first.height(), runtime_->desktop().height);
    EXPECT_TRUE(nearly(first.pixel(10, first.height() - 10), 0x00FF00u));
    EXPECT_EQ(first.pixel(10, 10), 0u);
    Frame second(frames[1]);
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(second.pixel(10, second.height() - 10), 0u) << "the buffers were exchanged";
}

// The repaint timer asks the main thread to show the front buffer: it shows once the
// program pumps.
TEST_F(Presenting, DrawingOnTheFrontBufferShowsWithoutAFlip) {
    gxGraphics* graphics = open(64, 48, 0, graphicsWindowed);
    ASSERT_NE(graphics, nullptr);
    gxCanvas* front = graphics->getFrontCanvas();
    front->setColor(green);
    front->rect(0, 0, 8, 8, true);
    const std::vector<std::string> frames = awaitFrames();
    ASSERT_EQ(frames.size(), 1u);
    Frame frame(frames[0]);
    ASSERT_TRUE(frame.valid());
    EXPECT_EQ(frame.pixel(4, 4), 0x00FF00u);
}

TEST_F(Presenting, AnExposedWindowShowsTheFrontBufferAgain) {
    gxGraphics* graphics = open(64, 48, 0, graphicsWindowed);
    ASSERT_NE(graphics, nullptr);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    runtime_->keepRunning();
    EXPECT_EQ(newFrames().size(), 1u);
}

// The window keeps its view of a frame's pixels between presents: a mode of another depth
// and size must be read in its own format, not through the last mode's view.
TEST_F(Presenting, ModesOfOtherDepthsAndSizesShowTheirOwnPixels) {
    struct Mode {
        int width, height, depth, flags;
    };
    const Mode modes[] = {{640, 480, 16, 0},
                          {64, 48, 0, graphicsWindowed},
                          {640, 480, 32, 0},
                          {32, 24, 0, graphicsWindowed}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(std::to_string(mode.width) + "x" + std::to_string(mode.height) + " at " +
                     std::to_string(mode.depth));
        gxGraphics* graphics = open(mode.width, mode.height, mode.depth, mode.flags);
        ASSERT_NE(graphics, nullptr);
        gxCanvas* back = graphics->getBackCanvas();
        back->setColor(green);
        back->rect(0, mode.height / 2, mode.width, mode.height - mode.height / 2, true);
        graphics->flip(false);
        const std::vector<std::string> frames = newFrames();
        ASSERT_EQ(frames.size(), 1u);
        Frame frame(frames[0]);
        ASSERT_TRUE(frame.valid());
        EXPECT_TRUE(nearly(frame.pixel(2, frame.height() - 2), 0x00FF00u));
        EXPECT_EQ(frame.pixel(2, 2), 0u);
        EXPECT_EQ(frame.pixel(frame.width() - 2, 2), 0u);
        runtime_->closeGraphics(graphics);
    }
}

} // namespace
