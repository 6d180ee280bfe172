/*
 * Drives the runtime's graphics object on the dummy display that the OpenRuntime fixture provides.
 * The tests cover driver and mode listing, opening windowed and full-screen modes, and refusing
 * impossible ones. They also cover the canvas set and its video memory, the scan line, gamma,
 * backup and restore, and flipping. Each test opens a mode with openGraphics, and only one
 * graphics object may be open at a time, so tests that open several close each one with
 * closeGraphics. debugger_ collects logged events, and some tests expect it to be empty or to hold
 * one exact message.
 */
#include "media/canvas/canvas.h"
#include "media/graphics/gx_graphics.h"
#include "media/window/gx_runtime.h"
#include "platform/surface/surface.h"
#include "runtime_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t green = 0xFF00FF00;
constexpr uint32_t black = 0xFF000000;

using GraphicsObject = OpenRuntime;

// Only driver 0 exists. Index 1 gives an empty name and no 3D, and it lists no modes.
TEST_F(GraphicsObject, DriversAndModes) {
    EXPECT_EQ(runtime_->countGfxDrivers(), 1);
    std::string name;
    bool has3D = false;
    runtime_->gfxDriverInfo(0, name, has3D);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(has3D);
    runtime_->gfxDriverInfo(1, name, has3D);
    EXPECT_EQ(name, "") << "an unknown driver";
    EXPECT_FALSE(has3D);

    const int count = runtime_->countGfxModes(0);
    ASSERT_GT(count, 0);
    EXPECT_EQ(runtime_->countGfxModes(1), 0);
    int width, height, depth;
    // Mode 0 is 640 × 480 at depth 16 with 3D, and mode 1 has depth 24 without 3D.
    runtime_->gfxModeInfo(0, 0, width, height, depth, has3D);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(depth, 16);
    EXPECT_TRUE(has3D);
    runtime_->gfxModeInfo(0, 1, width, height, depth, has3D);
    EXPECT_EQ(depth, 24);
    EXPECT_FALSE(has3D) << "the 3D device renders no 24-bit surface";
    // Index count is one past the last mode, and all three outputs come back zero, which is
    // checked as their sum.
    runtime_->gfxModeInfo(0, count, width, height, depth, has3D);
    EXPECT_EQ(width + height + depth, 0) << "a mode beyond the list";
    // Windowed 3D is offered exactly when the desktop depth is not 24, which matches the 24-bit
    // mode having no 3D.
    EXPECT_EQ(runtime_->windowed3D(), runtime_->desktop().format.depth != 24);
}

TEST_F(GraphicsObject, AWindowedModeHasTwoCanvasesOverOneSurfaceInTheDesktopFormat) {
    // The depth of 16 asked for here is ignored: a windowed mode takes the desktop's depth.
    gxGraphics* graphics = openGraphics(runtime_, 320, 200, 16, 0, graphicsWindowed);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->getWidth(), 320);
    EXPECT_EQ(graphics->getHeight(), 200);
    EXPECT_EQ(graphics->getDepth(), runtime_->desktop().format.depth) << "the depth is not used";
    gxCanvas* front = graphics->getFrontCanvas();
    gxCanvas* back = graphics->getBackCanvas();
    // The front and back canvases are separate objects over one shared surface, so each keeps its
    // own colour and font while drawing into the same pixels.
    ASSERT_NE(front, back);
    EXPECT_EQ(front->getSurface(), back->getSurface());
    EXPECT_EQ(graphics->getDefaultFont(), front->getFont());
    EXPECT_EQ(front->getPixel(0, 0), black) << "cleared";

    back->setColor(red);
    back->rect(5, 5, 2, 2, true);
    EXPECT_EQ(front->getPixel(5, 5), red) << "drawn on the back, seen through the front";
    // setColor on the back canvas leaves the front at its starting 0xFFFFFFFF.
    EXPECT_EQ(front->getColor(), 0xFFFFFFFFu) << "each keeps its own drawing state";
    EXPECT_FALSE(graphics->hasGammaControl());
}

TEST_F(GraphicsObject, FullScreenHasTwoSurfacesAtTheChosenDepth) {
    struct Case {
        int width, height, depth, flags, chosen;
    };
    // A depth of 0 chooses 16, or 32 when graphics3D is set. An explicit 24 or 32 is kept as
    // given.
    const Case cases[] = {
        {640, 480, 0, 0, 16},
        {640, 480, 0, graphics3D, 32},
        {800, 600, 24, 0, 24},
        {1024, 768, 32, graphics3D, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " " + std::to_string(c.flags));
        gxGraphics* graphics = openGraphics(runtime_, c.width, c.height, c.depth, 0, c.flags);
        ASSERT_NE(graphics, nullptr);
        EXPECT_EQ(runtime_->graphicsMode(), fullScreenMode);
        EXPECT_TRUE(runtime_->window().fullScreen());
        EXPECT_EQ(graphics->getDepth(), c.chosen);
        EXPECT_EQ(graphics->getBackCanvas()->getDepth(), c.chosen);
        EXPECT_NE(graphics->getFrontCanvas()->getSurface(),
                  graphics->getBackCanvas()->getSurface());
        EXPECT_EQ(graphics->getWidth(), c.width);
        // Closing returns the runtime to noGraphicsMode, which is what lets the next case open.
        runtime_->closeGraphics(graphics);
        EXPECT_EQ(runtime_->graphicsMode(), noGraphicsMode);
    }
}

TEST_F(GraphicsObject, ImpossibleModesYieldNothingAndLeaveTheWindowAsItWas) {
    gxGraphics* startup = openGraphics(runtime_, 400, 300, 0, 0, graphicsWindowed);
    ASSERT_NE(startup, nullptr);
    // A second open while one is open is refused. startup is closed before the window placement is
    // taken, so every case is compared with the window as no mode leaves it.
    EXPECT_EQ(openGraphics(runtime_, 400, 300, 0, 0, graphicsWindowed), nullptr)
        << "one graphics object at a time";
    runtime_->closeGraphics(startup);
    const WindowPlacement before = runtime_->window().placement();
    struct Case {
        const char* what;
        int width, height, depth, driver, flags;
    };
    // Each case fails for one reason: a depth or size that full screen does not list, driver 1,
    // zero width, or negative height with scaling.
    const Case cases[] = {
        {"a depth full screen does not offer", 640, 480, 8, 0, 0},
        {"a size full screen does not offer", 641, 480, 0, 0, 0},
        {"a driver that does not exist", 640, 480, 16, 1, 0},
        {"an empty window", 0, 300, 0, 0, graphicsWindowed},
        {"a window of negative height", 400, -1, 0, 0, graphicsWindowed | graphicsScaled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openGraphics(runtime_, c.width, c.height, c.depth, c.driver, c.flags), nullptr)
            << c.what;
        // A refused open must undo everything: no mode, not full screen, cursor visible, and the
        // client size unchanged.
        EXPECT_EQ(runtime_->graphicsMode(), noGraphicsMode) << c.what;
        EXPECT_FALSE(runtime_->window().fullScreen()) << c.what;
        EXPECT_TRUE(runtime_->cursor().visible()) << c.what;
        const WindowPlacement after = runtime_->window().placement();
        EXPECT_EQ(after.clientWidth, before.clientWidth) << c.what;
        EXPECT_EQ(after.clientHeight, before.clientHeight) << c.what;
    }
}

TEST_F(GraphicsObject, CanvasesLiveWhileInTheSetAndAFreedOneIsIgnored) {
    gxGraphics* graphics = openGraphics(runtime_, 400, 300, 0, 0, graphicsWindowed);
    ASSERT_NE(graphics, nullptr);
    // verifyCanvas gives back a canvas that is in the set and nullptr for any other pointer.
    EXPECT_EQ(graphics->verifyCanvas(graphics->getFrontCanvas()), graphics->getFrontCanvas());
    EXPECT_EQ(graphics->verifyCanvas(graphics->getBackCanvas()), graphics->getBackCanvas());
    EXPECT_EQ(graphics->verifyCanvas(nullptr), nullptr);
    const int available = graphics->getAvailVidmem();
    EXPECT_GT(graphics->getTotalVidmem(), available);
    gxCanvas* canvas = graphics->createCanvas(100, 100, 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(graphics->verifyCanvas(canvas), canvas);
    EXPECT_EQ(canvas->getPixel(0, 0), black) << "created cleared";
    // A 100 by 100 canvas takes at least 100 × 100 × 2 = 20000 bytes of video memory, two bytes
    // per pixel, and freeing it gives back exactly what it took.
    EXPECT_LE(graphics->getAvailVidmem(), available - 100 * 100 * 2);
    graphics->freeCanvas(canvas);
    EXPECT_EQ(graphics->verifyCanvas(canvas), nullptr);
    EXPECT_EQ(graphics->getAvailVidmem(), available);
    // Freeing the same canvas again and freeing the front canvas must both leave the set alone:
    // the front canvas still verifies afterwards.
    graphics->freeCanvas(canvas);
    graphics->freeCanvas(graphics->getFrontCanvas());
    EXPECT_EQ(graphics->verifyCanvas(graphics->getFrontCanvas()), graphics->getFrontCanvas())
        << "the front canvas is not the set's to free";
}

TEST_F(GraphicsObject, TheScanLineStaysOnTheDisplay) {
    gxGraphics* graphics = openGraphics(runtime_, 640, 480, 16, 0, 0);
    ASSERT_NE(graphics, nullptr);
    // After each vertical wait the scan line must be a row of the display, from 0 to 479.
    for (int i = 0; i < 20; ++i) {
        graphics->vwait();
        const int line = graphics->getScanLine();
        ASSERT_GE(line, 0);
        ASSERT_LT(line, 480);
    }
}

TEST_F(GraphicsObject, GammaWithoutAGammaControlIsKeptAndReadBack) {
    // Runs once windowed and once full screen, closing each mode before the next opens.
    for (int flags : {int(graphicsWindowed), 0}) {
        gxGraphics* graphics = openGraphics(runtime_, 640, 480, 32, 0, flags);
        ASSERT_NE(graphics, nullptr);
        EXPECT_FALSE(graphics->hasGammaControl()) << "the dummy display takes no ramps";
        float r, g, b;
        // With no gamma control the ramp starts as the identity, so indices 200, 100 and 50 read
        // back as those levels.
        graphics->getGamma(200, 100, 50, &r, &g, &b);
        EXPECT_EQ(r, 200.0f);
        EXPECT_EQ(g, 100.0f);
        EXPECT_EQ(b, 50.0f);
        // A setGamma of 255 at index 10 is kept in the ramp even though no display takes it, and
        // it reads back after updateGamma.
        graphics->setGamma(10, 10, 10, 255.0f, 255.0f, 255.0f);
        graphics->updateGamma(true);
        graphics->getGamma(10, 10, 10, &r, &g, &b);
        EXPECT_EQ(r, 255.0f);
        runtime_->closeGraphics(graphics);
    }
}

// What a suspension in full screen saves comes back on resumption.
TEST_F(GraphicsObject, BackupAndRestoreKeepEveryCanvas) {
    gxGraphics* graphics = openGraphics(runtime_, 640, 480, 32, 0, 0);
    ASSERT_NE(graphics, nullptr);
    gxCanvas* front = graphics->getFrontCanvas();
    gxCanvas* back = graphics->getBackCanvas();
    gxCanvas* image = graphics->createCanvas(16, 16, 0);
    ASSERT_NE(image, nullptr);
    // Each canvas gets a pixel at (1, 1) before the backup. cls then clears all three, so only
    // restore can bring the pixels back, on both buffers and on the created canvas.
    front->setPixel(1, 1, red);
    back->setPixel(1, 1, green);
    image->setPixel(1, 1, red);
    graphics->backup();
    for (gxCanvas* canvas : {front, back, image}) canvas->cls();
    graphics->restore();
    EXPECT_EQ(front->getPixel(1, 1), red);
    EXPECT_EQ(back->getPixel(1, 1), green);
    EXPECT_EQ(image->getPixel(1, 1), red);
}

TEST_F(GraphicsObject, AFullScreenFlipExchangesTheBuffers) {
    gxGraphics* graphics = openGraphics(runtime_, 640, 480, 32, 0, 0);
    ASSERT_NE(graphics, nullptr);
    gxCanvas* front = graphics->getFrontCanvas();
    gxCanvas* back = graphics->getBackCanvas();
    // The back and front canvases are marked at different places, so after the flip each place
    // shows which buffer's contents moved.
    back->setPixel(2, 2, green);
    front->setPixel(3, 3, red);
    const int frontCount = front->getModified();
    graphics->flip(false);
    EXPECT_EQ(front->getPixel(2, 2), green);
    EXPECT_EQ(back->getPixel(3, 3), red);
    // The front canvas's modified count must change, since its contents did, and the flip must log
    // nothing.
    EXPECT_NE(front->getModified(), frontCount) << "the front canvas changed";
    EXPECT_THAT(debugger_.events, IsEmpty());
}

TEST_F(GraphicsObject, ALockedBufferDoesNotFlipAndTheFailureIsLogged) {
    gxGraphics* graphics = openGraphics(runtime_, 640, 480, 16, 0, 0);
    ASSERT_NE(graphics, nullptr);
    gxCanvas* back = graphics->getBackCanvas();
    back->setPixel(2, 2, green);
    // Holding the back buffer's lock makes flip(true) fail. The front keeps black at (2, 2), and
    // exactly one event with the return code is logged.
    ASSERT_TRUE(back->lock());
    graphics->flip(true);
    back->unlock();
    EXPECT_EQ(graphics->getFrontCanvas()->getPixel(2, 2), black);
    EXPECT_THAT(debugger_.events, ElementsAre("log Flip Failed! Return code:430"));
}

TEST_F(GraphicsObject, AWindowedFlipGivesTheFrontCanvasTheBackCanvasCount) {
    gxGraphics* graphics = openGraphics(runtime_, 64, 48, 0, 0, graphicsWindowed);
    ASSERT_NE(graphics, nullptr);
    // Two plots on the back canvas raise its modified count, and a windowed flip copies that count
    // to the front.
    graphics->getBackCanvas()->plot(1, 1);
    graphics->getBackCanvas()->plot(2, 1);
    graphics->flip(false);
    EXPECT_EQ(graphics->getFrontCanvas()->getModified(), graphics->getBackCanvas()->getModified());
}

} // namespace
