/*
 * Tests a canvas's own state and bookkeeping: its starting colours and viewport, how colours are
 * stored for a surface format, the modification count that drawing adds to, nested locks, backups,
 * the depth buffer and a GraphicsStore's canvases. Most tests build a free canvas with makeCanvas.
 * The depth-buffer and store tests create canvases through a GraphicsStore, whose settings pick
 * the formats of what is made or attached afterwards. Results are checked through getters and
 * through picture(), which turns a canvas into rows of '#' and '.'.
 */
#include "canvas_pictures.h"
#include "media/canvas/canvas_flags.h"
#include "media/graphics/graphics_store.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint32_t white = 0xFFFFFFFF;

TEST(CanvasState, StartsWhiteOnBlackWithTheWholeViewport) {
    auto canvas = makeCanvas(5, 4, surface_formats::a8r8g8b8);
    EXPECT_EQ(canvas->getColor(), white);
    EXPECT_EQ(canvas->getMask(), 0u);
    EXPECT_EQ(canvas->getClsColor(), 0xFF000000u);
    int x, y, w, h;
    canvas->getViewport(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 5, 4}));
    // Two mask words for five pixels: one more than the pixels fill, as a 33-pixel row gets three.
    EXPECT_EQ(canvas->getMaskRowWords(), 2);
}

// The drawing and clear colours get an opaque alpha; the mask colour keeps the zero alpha it was
// given.
TEST(CanvasState, ColoursForceAlphaExceptTheMask) {
    auto canvas = makeCanvas(2, 2, surface_formats::a8r8g8b8);
    canvas->setColor(0x00123456);
    EXPECT_EQ(canvas->getColor(), 0xFF123456u);
    canvas->setMask(0x00123456);
    EXPECT_EQ(canvas->getMask(), 0x00123456u);
    canvas->setClsColor(0x00112233);
    canvas->cls();
    EXPECT_EQ(canvas->getPixel(1, 1), 0xFF112233u);
}

// Quantising pads the lost low bits with zeros: 0x12 keeps its top 5 bits and reads 0x10, 0x34
// keeps 6 and stays 0x34, and 0x56 keeps 5 and reads 0x50.
TEST(CanvasState, ColoursAreQuantisedToTheSurfaceFormat) {
    auto canvas = makeCanvas(2, 2, surface_formats::r5g6b5);
    canvas->setColor(0x123456);
    EXPECT_EQ(canvas->getColor(), 0xFF103450u);
}

TEST(CanvasState, EveryDrawingOperationCountsAsAModification) {
    auto source = makeCanvas(2, 2);
    const CanvasRect corner{0, 0, 1, 1};
    struct Operation {
        const char* name;
        std::function<void(gxCanvas&)> run;
        int added;
    };
    // Each count is what one call adds: a plot outside the canvas and a read add nothing, and a
    // line adds one for each pixel it sets.
    const Operation operations[] = {
        {"cls", [](gxCanvas& c) { c.cls(); }, 1},
        {"plot", [](gxCanvas& c) { c.plot(1, 1); }, 1},
        {"plot outside", [](gxCanvas& c) { c.plot(9, 1); }, 0},
        {"rect", [](gxCanvas& c) { c.rect(0, 0, 2, 2, false); }, 1},
        {"oval", [](gxCanvas& c) { c.oval(0, 0, 3, 3, true); }, 1},
        {"line of three pixels", [](gxCanvas& c) { c.line(0, 0, 2, 0); }, 3},
        {"blit", [&](gxCanvas& c) { c.blit(0, 0, source.get(), 0, 0, 2, 2, true); }, 1},
        {"setPixel", [](gxCanvas& c) { c.setPixel(0, 0, white); }, 1},
        {"copyPixel", [&](gxCanvas& c) { c.copyPixel(0, 0, source.get(), 1, 1); }, 1},
        {"damage", [&](gxCanvas& c) { c.damage(corner); }, 1},
        {"getPixel", [](gxCanvas& c) { c.getPixel(0, 0); }, 0},
    };
    // A fresh canvas for each operation, so no count carries over from the one before.
    for (const Operation& operation : operations) {
        auto canvas = makeCanvas(4, 4);
        const int before = canvas->getModified();
        operation.run(*canvas);
        EXPECT_EQ(canvas->getModified() - before, operation.added) << operation.name;
    }
}

// The canvas counts its own nested locks but holds a single lock on the surface. The extra third
// unlock leaves both counts at zero rather than below.
TEST(CanvasLocks, AreCountedOverOneSurfaceLock) {
    auto canvas = makeCanvas(2, 2);
    ASSERT_TRUE(canvas->lock());
    ASSERT_TRUE(canvas->lock());
    EXPECT_EQ(canvas->getLockCount(), 2);
    EXPECT_EQ(canvas->getSurface()->lockCount(), 1);
    canvas->setPixel(0, 0, white); // takes and gives back its own counted lock
    EXPECT_EQ(canvas->getLockCount(), 2);
    canvas->unlock();
    canvas->unlock();
    canvas->unlock();
    EXPECT_EQ(canvas->getLockCount(), 0);
    EXPECT_EQ(canvas->getSurface()->lockCount(), 0);
}

// Without a lock, setPixelFast writes nothing. Points outside the canvas are skipped on write and
// read back as the mask colour.
TEST(CanvasLocks, FastAccessNeedsTheLockAndAPointInside) {
    auto canvas = makeCanvas(2, 2);
    canvas->setPixelFast(0, 0, white);
    EXPECT_EQ(canvas->getPixel(0, 0), 0xFF000000u) << "unlocked: nothing written";
    ASSERT_TRUE(canvas->lock());
    canvas->setPixelFast(2, 0, white);
    canvas->setPixelFast(-1, 1, white);
    canvas->setPixelFast(1, 1, white);
    EXPECT_EQ(canvas->getPixelFast(1, 1), white);
    EXPECT_EQ(canvas->getPixelFast(5, 5), canvas->getMask());
    canvas->unlock();
    EXPECT_EQ(picture(*canvas, white), (Picture{"..", ".#"}));
}

// The source's half alpha is not carried over: the 16-bit pixel reads opaque, and its red of 0xFF
// reads 0xF8 after losing 3 bits.
TEST(CanvasLocks, CopyPixelFastBetweenFormatsConverts) {
    auto source = makeCanvas(1, 1, surface_formats::a8r8g8b8);
    source->setPixel(0, 0, 0x80FF0000);
    auto dest = makeCanvas(1, 1, surface_formats::r5g6b5);
    ASSERT_TRUE(source->lock());
    ASSERT_TRUE(dest->lock());
    dest->copyPixelFast(0, 0, source.get(), 0, 0);
    EXPECT_EQ(dest->getPixelFast(0, 0), 0xFFF80000u);
    dest->unlock();
    source->unlock();
}

// The first restore uses up the backup, so the second one leaves the cleared canvas as it is.
TEST(CanvasBackup, RestoreBringsBackWhatWasSaved) {
    auto canvas = makeCanvas(3, 2);
    canvas->setPixel(1, 1, white);
    canvas->backup();
    canvas->cls();
    canvas->restore();
    EXPECT_EQ(picture(*canvas, white), (Picture{"...", ".#."}));
    canvas->cls();
    canvas->restore(); // the backup went with the first restore
    EXPECT_EQ(picture(*canvas, white), (Picture{"...", "..."}));
}

// With the system-memory flag, backup() keeps no copy, so restore() brings nothing back.
TEST(CanvasBackup, SystemMemoryCanvasesKeepNoCopy) {
    auto surface = PixelSurface::create({2, 1, surface_formats::x8r8g8b8, surfaceSystemMemory});
    gxCanvas canvas(nullptr, surface, canvasSystemMemory);
    canvas.setPixel(0, 0, white);
    canvas.backup();
    canvas.cls();
    canvas.restore();
    EXPECT_EQ(picture(canvas, white), (Picture{".."}));
}

// attachZBuffer reads the store's settings when it is called, not when the canvas was made. A
// second attach keeps the buffer already attached.
TEST(CanvasZBuffer, AttachesInTheSettingsFormatOnce) {
    SurfaceSettings settings;
    GraphicsStore store(settings, 64);
    gxCanvas* canvas = store.createCanvas(8, 4, 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->attachZBuffer()) << "no depth format chosen yet";
    store.settings().depthBufferFormat = SurfaceFormat{16, 0, 0, 0, 0, true};
    ASSERT_TRUE(canvas->attachZBuffer());
    PixelSurface* zbuffer = canvas->getZBuffer();
    ASSERT_NE(zbuffer, nullptr);
    EXPECT_EQ(canvas->getSurface()->depthBuffer(), zbuffer);
    EXPECT_TRUE(canvas->attachZBuffer());
    EXPECT_EQ(canvas->getZBuffer(), zbuffer);
    canvas->releaseZBuffer();
    EXPECT_EQ(canvas->getZBuffer(), nullptr);
    EXPECT_EQ(canvas->getSurface()->depthBuffer(), nullptr);
}

// Freeing a canvas twice, or one the store never made, leaves the store as it was. A zero width
// makes creation fail.
TEST(CanvasStore, FreeingTwiceOrAnUnknownCanvasIsIgnored) {
    GraphicsStore store(SurfaceSettings{}, 64);
    gxCanvas* canvas = store.createCanvas(4, 4, 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(store.verifyCanvas(canvas), canvas);
    EXPECT_EQ(canvas->getFont(), store.getDefaultFont());
    store.freeCanvas(canvas);
    EXPECT_EQ(store.verifyCanvas(canvas), nullptr);
    store.freeCanvas(canvas);
    auto stranger = makeCanvas(1, 1);
    store.freeCanvas(stranger.get());
    EXPECT_EQ(store.createCanvas(0, 4, 0), nullptr);
}

// The source is made in the default format and dest in 16 bits, so copy() both converts and
// scales, 2x1 up to 4x2. Red then reads 0xF80000 and blue 0x0000F8.
TEST(CanvasStore, CopyScalesBetweenFormatsAndRefusesOutsideRectangles) {
    GraphicsStore store(SurfaceSettings{}, 64);
    gxCanvas* source = store.createCanvas(2, 1, 0);
    source->setPixel(0, 0, 0xFFFF0000);
    source->setPixel(1, 0, 0xFF0000FF);
    store.settings().primaryFormat = surface_formats::r5g6b5;
    gxCanvas* dest = store.createCanvas(4, 2, 0);
    ASSERT_EQ(dest->getDepth(), 16);
    const int before = dest->getModified();
    store.copy(dest, 0, 0, 4, 2, source, 0, 0, 2, 1);
    EXPECT_EQ(picture(*dest, 0xFFF80000), (Picture{"##..", "##.."}));
    EXPECT_EQ(picture(*dest, 0xFF0000F8), (Picture{"..##", "..##"}));
    EXPECT_EQ(dest->getModified(), before + 1);
    // Starting at x = 1, a width of 4 reaches past dest's four columns, so the copy is refused and
    // the count stays the same.
    store.copy(dest, 1, 0, 4, 2, source, 0, 0, 2, 1);
    EXPECT_EQ(dest->getModified(), before + 1) << "refused, not damaged";
}

} // namespace
