/*
 * Tests gxCanvas drawing on small canvases that picture turns into rows of characters, '#' marking
 * the pixels equal to the given colour. Lines, rectangles, ovals and blits are checked for
 * clipping to the viewport, shifting by the origin, and int coordinates at the extremes whose sums
 * leave the int range. They are also checked for storage in each pixel format. Viewport and pixel
 * cases check how setViewport clips or empties and what getPixel reads outside the viewport.
 */
#include "canvas_pictures.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr uint32_t white = 0xFFFFFFFF;
constexpr uint32_t black = 0xFF000000;

TEST(CanvasLine, ClipsToTheViewportFromOutside) {
    auto canvas = makeCanvas(12, 12);
    // Only the part with 0 <= x <= 10 is inside; (11, 11) lies past the end point and stays
    // undrawn.
    canvas->line(-10, -10, 10, 10);
    const Picture drawn = picture(*canvas, white);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(drawn[y][x] == '#', x == y && x <= 10) << x << "," << y;
}

TEST(CanvasLine, CasesDrawTheExpectedPixels) {
    struct LineCase {
        const char* name;
        int x1, y1, x2, y2;
        Picture expected;
    };
    // Example, "shallow": (0,0) to (4,2) sets (0,0), (1,1), (2,1), (3,2), (4,2); "cut at the right
    // and bottom" keeps only (2,2) and (3,3) of the 5 by 4 canvas.
    const LineCase cases[] = {
        {"equal end points", 2, 1, 2, 1, {".....", "..#..", ".....", "....."}},
        {"shallow", 0, 0, 4, 2, {"#....", ".##..", "...##", "....."}},
        {"steep backwards", 1, 3, 0, 0, {"#....", "#....", ".#...", ".#..."}},
        {"cut at the right and bottom", 2, 2, 9, 9, {".....", ".....", "..#..", "...#."}},
        {"wholly outside", -5, 1, -1, 3, {".....", ".....", ".....", "....."}},
    };
    // Every pixel size, over a grey background that the pixels off the line keep: a
    // store of the wrong width would change a neighbour.
    constexpr uint32_t grey = 0xFF808080;
    for (const SurfaceFormat& format :
         {surface_formats::x8r8g8b8, surface_formats::r8g8b8, surface_formats::r5g6b5}) {
        // White and grey as this format holds them, read back from a canvas.
        auto reference = makeCanvas(2, 1, format);
        reference->setClsColor(grey);
        reference->cls();
        // The default colour plotted at (0,0) and the grey left at (1,0) are read back as stored,
        // so the 16-bit format's rounding cannot break the comparisons.
        reference->plot(0, 0);
        reference->lock();
        const uint32_t drawnWhite = reference->getPixelFast(0, 0);
        const uint32_t drawnGrey = reference->getPixelFast(1, 0);
        reference->unlock();
        for (const LineCase& c : cases) {
            SCOPED_TRACE(testing::Message() << format.depth << " bits, " << c.name);
            auto canvas = makeCanvas(5, 4, format);
            canvas->setClsColor(grey);
            canvas->cls();
            canvas->line(c.x1, c.y1, c.x2, c.y2);
            // The inverse of the expected picture marks every pixel that must stay grey.
            Picture untouched = c.expected;
            for (std::string& row : untouched)
                for (char& pixel : row) pixel = pixel == '#' ? '.' : '#';
            EXPECT_EQ(picture(*canvas, drawnWhite), c.expected);
            EXPECT_EQ(picture(*canvas, drawnGrey), untouched);
        }
    }
}

TEST(CanvasLine, OriginMovesBothEnds) {
    auto canvas = makeCanvas(4, 3);
    canvas->setOrigin(1, 1);
    canvas->line(0, 0, 2, 0);
    // Origin (1,1) moves (0,0)-(2,0) to (1,1)-(3,1).
    EXPECT_EQ(picture(*canvas, white), (Picture{"....", ".###", "...."}));
}

TEST(CanvasLine, FarEndPointsClipExactly) {
    // End points billions of pixels outside: the intersections with the viewport are
    // still exact, and the products that find them stay in range.
    struct FarCase {
        const char* what;
        int originX, originY;
        int x1, y1, x2, y2;
        Picture expected;
    };
    const Picture nothing(10, std::string(12, '.'));
    const FarCase cases[] = {
        {"the diagonal, from the far corner",
         INT_MAX,
         INT_MAX,
         INT_MAX,
         INT_MAX,
         INT_MIN,
         INT_MIN,
         {"#...........", ".#..........", "..#.........", "...#........", "....#.......",
          ".....#......", "......#.....", ".......#....", "........#...", ".........#.."}},
        {"three down for four across, from the far corner",
         INT_MAX,
         INT_MAX,
         INT_MAX,
         1073741824,
         INT_MIN,
         INT_MIN,
         {".#..........", "..#.........", "...##.......", ".....#......", "......#.....",
          ".......#....", "........##..", "..........#.", "...........#", "............"}},
        {"passing far away", 0, 0, INT_MIN, 1073741825, 1073741825, INT_MIN, nothing},
        {"passing far away, moved by the origin", INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX,
         INT_MIN, nothing},
    };
    // Canvas coordinates are origin plus point: the first case runs from 4294967294 to -1 on both
    // axes, a diagonal through (0,0). In the third, every point has x + y = -2147483648 +
    // 1073741825 = -1073741823, and in the fourth x + y = 4294967293. Both sums are far from the
    // canvas.
    for (const FarCase& c : cases) {
        auto canvas = makeCanvas(12, 10);
        canvas->setOrigin(c.originX, c.originY);
        canvas->line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(picture(*canvas, white), c.expected) << c.what;
    }
}

TEST(CanvasRect, OutlineAndSolid) {
    auto canvas = makeCanvas(6, 5);
    canvas->rect(1, 1, 4, 3, false);
    EXPECT_EQ(picture(*canvas, white), (Picture{"......", ".####.", ".#..#.", ".####.", "......"}));
    canvas->cls();
    canvas->rect(-2, 3, 4, 9, true);
    // The solid rectangle spans x -2..1 and y 3..11, clipped to x 0..1 and y 3..4.
    EXPECT_EQ(picture(*canvas, white), (Picture{"......", "......", "......", "##....", "##...."}));
}

TEST(CanvasRect, OutlineLargerThanTheViewportDrawsOnlyEdgesInsideIt) {
    auto canvas = makeCanvas(6, 5);
    canvas->setViewport(1, 1, 3, 2);
    // Viewport x 1..3, y 1..2: all four edges at x 0 and 5, y 0 and 4 lie outside it.
    canvas->rect(0, 0, 6, 5, false);
    EXPECT_EQ(picture(*canvas, white), (Picture{"......", "......", "......", "......", "......"}));
    canvas->rect(0, 0, 4, 5, false);
    // Only the right edge, x = 3, crosses the viewport, on rows 1 and 2.
    EXPECT_EQ(picture(*canvas, white), (Picture{"......", "...#..", "...#..", "......", "......"}));
}

TEST(CanvasOval, RowsOfSolidAndOutline) {
    auto canvas = makeCanvas(5, 5);
    canvas->oval(0, 0, 5, 5, true);
    EXPECT_EQ(picture(*canvas, white), (Picture{".###.", "#####", "#####", "#####", ".###."}));
    canvas->cls();
    canvas->oval(0, 0, 5, 5, false);
    EXPECT_EQ(picture(*canvas, white), (Picture{".###.", "#...#", "#...#", "#...#", ".###."}));
}

TEST(CanvasOval, DegenerateSizes) {
    auto canvas = makeCanvas(3, 3);
    canvas->oval(1, 1, 1, 1, false);
    EXPECT_EQ(picture(*canvas, white), (Picture{"...", ".#.", "..."}));
    canvas->cls();
    canvas->oval(0, 0, 0, 3, true);
    canvas->oval(0, 0, 3, 0, true);
    canvas->oval(0, 0, 3, -3, false);
    // Zero or negative width or height draws nothing.
    EXPECT_EQ(picture(*canvas, white), (Picture{"...", "...", "..."}));
}

TEST(CanvasOval, OutlineCutByTheViewportKeepsItsShapeInside) {
    auto whole = makeCanvas(5, 5);
    whole->oval(0, 0, 5, 5, false);
    auto cut = makeCanvas(5, 5);
    cut->setViewport(0, 2, 5, 3);
    cut->oval(0, 0, 5, 5, false);
    Picture expected = picture(*whole, white);
    expected[0] = expected[1] = ".....";
    // The viewport holds rows 2 to 4, which match the uncut oval; rows 0 and 1 stay empty.
    EXPECT_EQ(picture(*cut, white), expected);
}

TEST(CanvasOval, HugeSizesStayBounded) {
    // Ovals far larger than the canvas either cover it or miss it; their edges as given
    // place them, however far beyond the coordinates that rectangles are clamped to.
    struct HugeCase {
        const char* what;
        int x, y, w, h;
        bool solid;
        bool covers;
    };
    const HugeCase cases[] = {
        {"outline around the canvas", -1000000000, -1000000000, 2000000000, 2000000000, false,
         false},
        {"solid below and right of the canvas", 0, 0, INT_MAX, INT_MAX, true, false},
        {"solid with its left and top edges beyond the clamp", -2000000000, -2000000000, INT_MAX,
         INT_MAX, true, false},
        {"solid reaching over the canvas from far left", -2000000000, -1073741824, INT_MAX, INT_MAX,
         true, true},
    };
    // The fourth oval spans y -1073741824..1073741823 and x -2000000000..147483646, so the canvas
    // sits at mid height near its right edge, inside. The third's top edge is far above, putting
    // the canvas near the box's corner, outside the ellipse.
    for (const HugeCase& c : cases) {
        auto canvas = makeCanvas(64, 48);
        canvas->oval(c.x, c.y, c.w, c.h, c.solid);
        EXPECT_EQ(picture(*canvas, white), Picture(48, std::string(64, c.covers ? '#' : '.')))
            << c.what;
    }
}

TEST(CanvasBlit, KeyedBySourceMaskUnlessSolid) {
    auto source = makeCanvas(3, 1);
    source->setPixel(0, 0, 0xFFFF0000);
    source->setPixel(2, 0, 0xFF0000FF);
    auto dest = makeCanvas(3, 1);
    dest->setClsColor(white);
    dest->cls();
    dest->blit(0, 0, source.get(), 0, 0, 3, 1, false);
    // The source's black middle pixel, its mask colour, leaves the white destination pixel
    // untouched.
    EXPECT_EQ(picture(*dest, white), (Picture{".#."}));
    EXPECT_EQ(dest->getPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dest->getPixel(2, 0), 0xFF0000FFu);
    dest->blit(0, 0, source.get(), 0, 0, 3, 1, true);
    EXPECT_EQ(dest->getPixel(1, 0), black);
}

TEST(CanvasBlit, ClipsBothRectanglesAndAppliesTheSourceHandle) {
    auto source = makeCanvas(3, 3);
    source->setPixel(2, 2, white);
    source->setPixel(0, 0, 0xFF00FF00);
    auto dest = makeCanvas(4, 4);
    source->setHandle(1, 1);
    dest->blit(0, 0, source.get(), 0, 0, 3, 3, true);
    // Handle (1,1) moves the copy up and left by one, so source (2,2) lands on (1,1).
    EXPECT_EQ(picture(*dest, white), (Picture{"....", ".#..", "....", "...."}));
    dest->cls();
    source->setHandle(0, 0);
    dest->blit(2, 2, source.get(), 1, 1, 5, 5, true);
    // The 5 by 5 request from (1,1) clips to the 2 by 2 left in the source and in the destination,
    // so source (2,2) lands on (3,3).
    EXPECT_EQ(picture(*dest, white), (Picture{"....", "....", "....", "...#"}));
}

TEST(CanvasBlit, HugeSizesClipWithoutStretching) {
    auto source = makeCanvas(4, 1);
    source->setPixel(3, 0, white);
    auto dest = makeCanvas(4, 1);
    // Copying from column 1 on: three columns arrive, shifted left by one.
    dest->blit(0, 0, source.get(), 1, 0, 0x7FFFFFFF, 0x7FFFFFFF, true);
    EXPECT_EQ(picture(*dest, white), (Picture{"..#."}));
    dest->cls();
    // -0x40000001 + 0x40000004 = 3, so the destination span would cover columns 0..2; nothing may
    // arrive, because the source start 0x40000000 is beyond its 4 columns.
    dest->blit(-0x40000001, 0, source.get(), 0x40000000, 0, 0x40000004, 1, true);
    EXPECT_EQ(picture(*dest, white), (Picture{"...."})) << "the source lies outside its canvas";
}

TEST(CanvasBlit, BetweenFormatsConvertsTheColours) {
    auto source = makeCanvas(2, 1, surface_formats::r5g6b5);
    source->setPixel(0, 0, 0xFF123456);
    auto dest = makeCanvas(2, 1, surface_formats::a8r8g8b8);
    dest->setClsColor(0xFF0000FF);
    dest->cls();
    dest->blit(0, 0, source.get(), 0, 0, 2, 1, false);
    // Through 5-6-5 bits red 0x12 becomes 0x10, green 0x34 stays 0x34 and blue 0x56 becomes 0x50.
    EXPECT_EQ(dest->getPixel(0, 0), 0xFF103450u);
    EXPECT_EQ(dest->getPixel(1, 0), 0xFF0000FFu) << "the mask colour is skipped";
}

TEST(CanvasViewport, CutsToTheCanvasOrEmpties) {
    auto canvas = makeCanvas(8, 6);
    int x, y, w, h;
    canvas->setViewport(-2, 4, 5, 9);
    canvas->getViewport(&x, &y, &w, &h);
    // x -2..2 clips to 0..2 (width 3) and y 4..12 to 4..5 (height 2).
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 4, 3, 2}));
    canvas->setViewport(20, 0, 4, 4);
    canvas->getViewport(&x, &y, &w, &h);
    // A viewport wholly off the canvas becomes 0, 0, 0, 0.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 0, 0}));
    canvas->setMask(0x00ABCDEF);
    canvas->rect(0, 0, 8, 6, true);
    canvas->plot(1, 1);
    canvas->cls();
    // With the viewport empty, (1,1) is outside it, so getPixel reads the mask colour with full
    // alpha.
    EXPECT_EQ(canvas->getPixel(1, 1), 0xFFABCDEFu);
    canvas->setViewport(0, 0, 8, 6);
    // Row 1 is still black: the rect, plot and cls drew nothing.
    EXPECT_EQ(picture(*canvas, black)[1], "########") << "nothing was drawn";
}

TEST(CanvasViewport, EdgesBeyondTheIntRangeEmptyItInsteadOfWrapping) {
    constexpr int least = INT_MIN, most = INT_MAX;
    const std::vector<std::vector<int>> cases = {
        {least, 1, -1, 3},
        {1, least, 3, -1},
        {least, least, least, least},
        {most, 1, most, 3},
    };
    auto canvas = makeCanvas(8, 6);
    // Each case's right or bottom edge, x + w or y + h, lies outside the int range, e.g. INT_MIN +
    // -1 or INT_MAX + INT_MAX.
    for (const std::vector<int>& asked : cases) {
        canvas->setViewport(asked[0], asked[1], asked[2], asked[3]);
        int x, y, w, h;
        canvas->getViewport(&x, &y, &w, &h);
        EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 0, 0}))
            << asked[0] << ", " << asked[1] << ", " << asked[2] << ", " << asked[3];
    }
}

TEST(CanvasViewport, ClearFillsOnlyTheViewport) {
    auto canvas = makeCanvas(4, 3);
    canvas->setClsColor(white);
    canvas->setViewport(1, 1, 2, 5);
    canvas->cls();
    // The height of 5 is clipped to the 2 rows below y = 1.
    EXPECT_EQ(picture(*canvas, white), (Picture{"....", ".##.", ".##."}));
}

TEST(CanvasPixels, GetPixelOutsideTheViewportReadsTheMaskColour) {
    struct Case {
        SurfaceFormat format;
        uint32_t expected;
    };
    const Case cases[] = {{surface_formats::x8r8g8b8, 0xFF000000},
                          {surface_formats::a8r8g8b8, 0x00000000},
                          {surface_formats::r5g6b5, 0xFF000000}};
    for (const Case& c : cases) {
        auto canvas = makeCanvas(4, 4, c.format);
        canvas->setViewport(1, 1, 2, 2);
        // Red 0x08 and blue 0xF8 have their low three bits zero and green is 0, so 5-6-5 storage
        // keeps the colour exact.
        const uint32_t exactInEveryFormat = 0xFF0800F8;
        canvas->setPixel(1, 1, exactInEveryFormat);
        EXPECT_EQ(canvas->getPixel(0, 0), c.expected);
        EXPECT_EQ(canvas->getPixel(3, 3), c.expected);
        EXPECT_EQ(canvas->getPixel(1, 1), exactInEveryFormat);
    }
}

TEST(CanvasPixels, OriginAppliesToSetAndGet) {
    auto canvas = makeCanvas(4, 4);
    canvas->setOrigin(2, 1);
    canvas->setPixel(0, 0, white);
    canvas->plot(1, 2);
    canvas->setOrigin(0, 0);
    // Origin (2,1) moves setPixel(0,0) to (2,1) and plot(1,2) to (3,3).
    EXPECT_EQ(picture(*canvas, white), (Picture{"....", "..#.", "....", "...#"}));
}

TEST(CanvasPixels, CopyPixelReadsFromTheSourceViewport) {
    auto source = makeCanvas(2, 2, surface_formats::r5g6b5);
    source->setPixel(1, 1, 0xFFF80000);
    auto dest = makeCanvas(2, 2, surface_formats::r5g6b5);
    dest->copyPixel(0, 0, source.get(), 1, 1);
    EXPECT_EQ(dest->getPixel(0, 0), 0xFFF80000u);
    source->setViewport(0, 0, 1, 1);
    dest->copyPixel(1, 0, source.get(), 1, 1);
    // Source (1,1) is now outside the source's viewport, so the mask colour, black, is copied.
    EXPECT_EQ(dest->getPixel(1, 0), black);
}

} // namespace
