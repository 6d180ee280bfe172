/*
 * Tests transformedBox, which sizes the destination of a source seen through a 2x2 matrix about
 * its handle, and drawTransformed, which fills that destination by sampling the source with or
 * without filtering. The helper transformed() chains the two: it reads the source's handle, asks
 * for the box, makes a canvas of that size in the source's format, gives it the box's handle and
 * draws. The later tests check each destination pixel against a reference worked out in double
 * precision from the matrix's inverse. exactPoint maps a pixel centre back into the source,
 * nearAnEdge skips points too close to a pixel boundary, and exactBlend forms the filtered
 * reference.
 */
#include "canvas_pictures.h"
#include "media/canvas/canvas_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

constexpr uint32_t white = 0xFFFFFFFF;

// The matrix of a turn by the angle in degrees, in single precision as programs give it.
CanvasMatrix turn(float degrees) {
    // The constant is pi / 180. Read through exactPoint's inverse, the matrix (a, b, c, d) sends a
    // source point (u, v) to (a u + c v, b u + d v).
    const float theta = degrees * 0.017453292f;
    return {std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta)};
}

// A canvas whose '#' pixels are white on black.
std::unique_ptr<gxCanvas> drawn(const Picture& rows) {
    // The width comes from the first row, so rows must not be empty and should all be as long as
    // it.
    auto canvas = makeCanvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                canvas->setPixel(static_cast<int>(x), static_cast<int>(y), white);
    return canvas;
}

// The source seen through the matrix on a canvas of its box, in the source's format.
std::unique_ptr<gxCanvas> transformed(gxCanvas& source, const CanvasMatrix& matrix, bool filter) {
    int handleX, handleY;
    source.getHandle(&handleX, &handleY);
    const auto box =
        transformedBox(source.getWidth(), source.getHeight(), handleX, handleY, matrix);
    // transformedBox gives no box for a matrix without an inverse or one that makes the box too
    // large. The caller then gets a null canvas.
    if (!box) return nullptr;
    auto dest = makeCanvas(box->width, box->height, source.getSurface()->format());
    if (!dest) return nullptr;
    // drawTransformed places the source's handle at this point, which is why the destination must
    // carry the box's handle.
    dest->setHandle(box->handleX, box->handleY);
    drawTransformed(*dest, source, matrix, handleX, handleY, filter);
    return dest;
}

TEST(TransformedBox, CoversTheTransformedCornersAndKeepsTheHandlePoint) {
    struct BoxCase {
        const char* name;
        int width, height, handleX, handleY;
        CanvasMatrix matrix;
        int boxWidth, boxHeight, boxHandleX, boxHandleY;
    };
    // The box rounds the transformed corners outward to whole pixels. A quarter turn sends the 4x2
    // corners to x from -2 to 0 and y from 0 to 4: a 2x4 box whose handle sits 2 pixels in. A
    // 45-degree turn of 2x2 about its middle reaches about 1.414 each way and rounds to -2..2,
    // giving 4x4 with handle 2. Halving 5x3 gives 2.5x1.5, which rounds up to 3x2.
    const BoxCase cases[] = {
        {"identity", 10, 10, 3, 4, {1, 0, 0, 1}, 10, 10, 3, 4},
        {"doubled", 10, 10, 0, 0, {2, 0, 0, 2}, 20, 20, 0, 0},
        {"quarter turn", 4, 2, 0, 0, turn(90), 2, 4, 2, 0},
        {"quarter turn about (1, 1)", 4, 2, 1, 1, turn(90), 2, 4, 1, 1},
        {"half turn", 4, 2, 0, 0, turn(180), 4, 2, 4, 2},
        {"mirrored", 4, 2, 0, 0, {-1, 0, 0, 1}, 4, 2, 4, 0},
        {"eighth turn", 2, 2, 1, 1, turn(45), 4, 4, 2, 2},
        {"halved, odd size", 5, 3, 0, 0, {0.5f, 0, 0, 0.5f}, 3, 2, 0, 0},
    };
    for (const BoxCase& c : cases) {
        const auto box = transformedBox(c.width, c.height, c.handleX, c.handleY, c.matrix);
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(box->width, c.boxWidth) << c.name;
        EXPECT_EQ(box->height, c.boxHeight) << c.name;
        EXPECT_EQ(box->handleX, c.boxHandleX) << c.name;
        EXPECT_EQ(box->handleY, c.boxHandleY) << c.name;
    }
}

TEST(TransformedBox, NoneWithoutAnInverseOrTooLarge) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Two singular matrices (determinant zero), a NaN entry, and a scale that would make a
    // 10-pixel side ten million pixels wide.
    const CanvasMatrix none[] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {nan, 0, 0, 1}, {1e6f, 0, 0, 1}};
    for (const CanvasMatrix& m : none)
        EXPECT_FALSE(transformedBox(10, 10, 0, 0, m)) << m.a << " " << m.b << " " << m.c;
}

TEST(DrawTransformed, AQuarterTurnIsClockwiseOnTheScreen) {
    // Source column u becomes destination row u, and source row 0 lands in the right-hand column.
    // That is how "#.#." and "##.." become "##", "#.", ".#", "..".
    const Picture rows = {"#.#.", "##.."};
    auto source = drawn(rows);
    auto sixteenBits = makeCanvas(4, 2, surface_formats::r5g6b5);
    sixteenBits->blit(0, 0, source.get(), 0, 0, 4, 2, true);
    for (bool filter : {false, true}) {
        for (gxCanvas* canvas : {source.get(), sixteenBits.get()}) {
            auto dest = transformed(*canvas, turn(90), filter);
            ASSERT_NE(dest, nullptr);
            // White is compared as it reads back after storing in the canvas's format: unchanged
            // in 32 bits, and with its low bits cleared in 16.
            EXPECT_EQ(
                picture(*dest, canvas->getFormat().toArgb(canvas->getFormat().toPixel(white))),
                (Picture{"##", "#.", ".#", ".."}))
                << "filter " << filter << ", depth " << canvas->getDepth();
        }
    }
}

TEST(DrawTransformed, PointsOutsideTheSourceReadItsMaskColour) {
    auto source = drawn({"##", "##"});
    source->setMask(0xFF0000);
    source->setHandle(1, 1);
    auto dest = transformed(*source, turn(45), false);
    ASSERT_NE(dest, nullptr);
    // The 4x4 box of a 45-degree turn of a 2x2 source, whose corners lie outside the turned
    // square.
    ASSERT_EQ(dest->getWidth(), 4);
    dest->lock();
    // The mask colour was set without alpha but reads back opaque.
    EXPECT_EQ(dest->getPixelFast(0, 0), 0xFFFF0000) << "a corner beside the picture";
    EXPECT_EQ(dest->getPixelFast(2, 2), white) << "the middle";
    dest->unlock();
}

TEST(DrawTransformed, ReadsTheSourceThroughItsOriginAndViewport) {
    auto source = drawn({"#.##", "#.##"});
    source->setOrigin(1, 0);
    auto dest = transformed(*source, {1, 0, 0, 1}, false);
    ASSERT_NE(dest, nullptr);
    // With the origin at x = 1, x = 3 reads source column 4, which is outside and so takes the
    // black mask colour.
    EXPECT_EQ(picture(*dest, white), (Picture{".##.", ".##."})) << "x reads x + 1";
    source->setViewport(0, 0, 3, 2);
    // dest is replaced by a new canvas drawn after the viewport change.
    dest = transformed(*source, {1, 0, 0, 1}, false);
    EXPECT_EQ(picture(*dest, white), (Picture{".#..", ".#.."})) << "x + 1 = 3 is outside";
}

TEST(DrawTransformed, FilteringBlendsNeighboursAndTheMaskColourAtTheEdges) {
    auto source = makeCanvas(2, 1);
    source->setPixel(0, 0, 0xFF000000);
    source->setPixel(1, 0, 0xFF0000FF);
    auto dest = transformed(*source, {2, 0, 0, 1}, true);
    ASSERT_NE(dest, nullptr);
    ASSERT_EQ(dest->getWidth(), 4);
    // Centres at -0.25, 0.25, 0.75 and 1.25 of the source's pixel grid, the mask colour
    // (black) lying beyond both ends: 0.75 x 255 + 0.5 is 191, 0.25 x 255 + 0.5 is 64.
    const uint32_t expected[] = {0, 64, 191, 191};
    dest->lock();
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest->getPixelFast(x, 0), 0xFF000000 | expected[x]) << x;
    dest->unlock();

    // Without filtering, each centre takes the pixel it lies in: 0.25 and 0.75 fall in black pixel
    // 0, and 1.25 and 1.75 in blue pixel 1.
    auto nearest = transformed(*source, {2, 0, 0, 1}, false);
    EXPECT_EQ(picture(*nearest, 0xFF0000FF), (Picture{"..##"}));
}

// Scaling without a turn takes its samples from tables of columns and rows; a matrix
// with a shear too small to move any sample takes them pixel by pixel. Both must agree.
TEST(DrawTransformed, ScalingAgreesWithSamplingPixelByPixel) {
    auto source = makeCanvas(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) source->setPixel(x, y, 0xFF000000 | (x * 37 + y * 91) << 8);
    // A mask colour, an origin, a viewport and a handle are all set, so the table path has to
    // handle each of them the same way the pixel-by-pixel path does.
    source->setMask(0x123456);
    source->setOrigin(1, 0);
    source->setViewport(0, 1, 6, 3);
    source->setHandle(2, 1);
    for (bool filter : {false, true}) {
        for (float scaleX : {2.0f, -1.5f, 0.5f}) {
            // The shear of 1e-30 leaves every sample where it was but stops the matrix from being
            // a pure scale. The scales include a mirror (-1.5) and a shrink (0.5).
            const CanvasMatrix scaled{scaleX, 0, 0, 3}, sheared{scaleX, 1e-30f, 0, 3};
            auto fromTables = transformed(*source, scaled, filter);
            auto pixelByPixel = transformed(*source, sheared, filter);
            ASSERT_NE(fromTables, nullptr);
            ASSERT_EQ(fromTables->getWidth(), pixelByPixel->getWidth());
            fromTables->lock();
            pixelByPixel->lock();
            for (int y = 0; y < fromTables->getHeight(); ++y)
                for (int x = 0; x < fromTables->getWidth(); ++x)
                    EXPECT_EQ(fromTables->getPixelFast(x, y), pixelByPixel->getPixelFast(x, y))
                        << "filter " << filter << ", scale " << scaleX << " at " << x << "," << y;
            fromTables->unlock();
            pixelByPixel->unlock();
        }
    }
}

// Where the centre of destination pixel (x, y) lies in the source, from the matrix's inverse
// in double precision.
struct ExactPoint {
    // A point in the source's pixel grid, measured from its top-left corner.
    double u, v;
};

// The determinant is formed in double from the float entries. The destination centre is taken
// relative to the destination's handle, passed through the inverse, and moved back by the source's
// handle. No origin or viewport is applied, and variedSource sets neither.
ExactPoint exactPoint(const CanvasMatrix& m, gxCanvas& dest, gxCanvas& source, int x, int y) {
    const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.c) * m.b;
    int destHandleX, destHandleY, handleX, handleY;
    dest.getHandle(&destHandleX, &destHandleY);
    source.getHandle(&handleX, &handleY);
    const double px = x + 0.5 - destHandleX, py = y + 0.5 - destHandleY;
    return {(m.d * px - m.c * py) / det + handleX, (-m.b * px + m.a * py) / det + handleY};
}

// Too near a pixel's edge for the two ways of computing a point to agree on its side.
bool nearAnEdge(double at) { return std::fabs(at - std::round(at)) < 1e-4; }

// Turns, a mirrored stretch, a general shear, a shrink on both axes, and a stretch with a flip in
// y.
const CanvasMatrix variedMatrices[] = {turn(30),
                                       turn(-75),
                                       turn(180),
                                       {-1.5f, 0, 0, 0.7f},
                                       {0.8f, 0.3f, -0.2f, 1.1f},
                                       {0.31f, 0, 0, 0.27f},
                                       {2.5f, 0.1f, 0, -3}};

// A source whose pixels all differ, with its handle off its corner.
std::unique_ptr<gxCanvas> variedSource(const SurfaceFormat& format) {
    auto source = makeCanvas(37, 23, format);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) source->setPixel(x, y, 0xFF000000 | (x * 251 + y * 9973));
    source->setHandle(5, 7);
    source->setMask(0x00FF00FF);
    return source;
}

TEST(DrawTransformed, NearestSamplesAreThePixelsAtTheExactInversePoints) {
    for (const SurfaceFormat& format : {surface_formats::x8r8g8b8, surface_formats::r5g6b5}) {
        auto source = variedSource(format);
        // One lock held across every matrix lets getPixelFast read the source. Each
        // drawTransformed inside takes its own nested lock.
        source->lock();
        for (const CanvasMatrix& m : variedMatrices) {
            auto dest = transformed(*source, m, false);
            ASSERT_NE(dest, nullptr);
            dest->lock();
            for (int y = 0; y < dest->getHeight(); ++y)
                for (int x = 0; x < dest->getWidth(); ++x) {
                    const ExactPoint at = exactPoint(m, *dest, *source, x, y);
                    if (nearAnEdge(at.u) || nearAnEdge(at.v)) continue;
                    // A nearest sample is the pixel containing the exact point. Points outside the
                    // 37x23 source take its mask colour.
                    const int u = static_cast<int>(std::floor(at.u));
                    const int v = static_cast<int>(std::floor(at.v));
                    const bool inside = u >= 0 && u < 37 && v >= 0 && v < 23;
                    ASSERT_EQ(dest->getPixelFast(x, y),
                              inside ? source->getPixelFast(u, v) : source->getMask())
                        << "matrix " << m.a << " " << m.b << " " << m.c << " " << m.d << ", depth "
                        << source->getDepth() << ", pixel " << x << "," << y;
                }
            dest->unlock();
        }
        source->unlock();
    }
}

// The exact blend of the four pixels around a filtered sample, whose first lies half a
// pixel up and left of the point (mask colour beyond the source).
uint32_t exactBlend(gxCanvas& source, double u, double v) {
    // u and v come already shifted by half a pixel, so left and top index the upper-left of the
    // four pixels, and tx and ty weight the right and lower ones.
    const int left = static_cast<int>(std::floor(u)), top = static_cast<int>(std::floor(v));
    const double tx = u - left, ty = v - top;
    auto at = [&](int x, int y) {
        const bool inside = x >= 0 && x < source.getWidth() && y >= 0 && y < source.getHeight();
        return inside ? source.getPixelFast(x, y) : source.getMask();
    };
    uint32_t blend = 0;
    // Only the blue, green and red bytes are blended and rounded (+0.5). Alpha is left at zero and
    // never compared.
    for (int shift : {0, 8, 16}) {
        auto channel = [&](int x, int y) { return at(x, y) >> shift & 0xFF; };
        const double value =
            (1 - tx) * (1 - ty) * channel(left, top) + tx * (1 - ty) * channel(left + 1, top) +
            (1 - tx) * ty * channel(left, top + 1) + tx * ty * channel(left + 1, top + 1);
        blend |= static_cast<uint32_t>(value + 0.5) << shift;
    }
    return blend;
}

TEST(DrawTransformed, FilteredSamplesBlendTheFourPixelsAroundTheExactPoints) {
    auto source = variedSource(surface_formats::x8r8g8b8);
    source->lock();
    for (const CanvasMatrix& m : variedMatrices) {
        auto dest = transformed(*source, m, true);
        ASSERT_NE(dest, nullptr);
        dest->lock();
        for (int y = 0; y < dest->getHeight(); ++y)
            for (int x = 0; x < dest->getWidth(); ++x) {
                const ExactPoint at = exactPoint(m, *dest, *source, x, y);
                // Taking off half a pixel moves from pixel-centre coordinates to the grid where
                // pixel left/top sits at a whole number.
                const double u = at.u - 0.5, v = at.v - 0.5;
                if (nearAnEdge(u) || nearAnEdge(v)) continue;
                // A sample is inside while any of its four pixels is: u from -1 up to 37, v from
                // -1 up to 23. Beyond that it is the raw mask colour.
                const bool inside = u >= -1 && u < 37 && v >= -1 && v < 23;
                const uint32_t expected = inside ? exactBlend(*source, u, v) : 0x00FF00FF;
                const uint32_t found = dest->getPixelFast(x, y);
                // Each channel may differ by 2 from the double-precision blend.
                for (int shift : {0, 8, 16})
                    ASSERT_NEAR(found >> shift & 0xFF, expected >> shift & 0xFF, 2)
                        << "matrix " << m.a << " " << m.b << " " << m.c << " " << m.d << ", pixel "
                        << x << "," << y << ", channel at bit " << shift;
            }
        dest->unlock();
    }
    source->unlock();
}

// Matrices all but singular, or that stretch one way and squash the other, send the points
// of a row far away in big steps: every pixel still reads the source or takes the mask.
TEST(DrawTransformed, MatricesNearlyWithoutAnInverseReadOnlyTheSourceOrTheMask) {
    // Determinants near zero, and scales of thousands against thousandths, all on a 37x23 source.
    const CanvasMatrix extremes[] = {{1, 1, 1, 1.0001f},          {1, 1, 1, 0.9999999f},
                                     {3000, 0, 0, 0.001f},        {0.001f, 0, 0, 3000},
                                     {5000, 0.5f, 0.5f, 0.0002f}, {-2e-4f, 700, -700, 1e-4f}};
    auto source = variedSource(surface_formats::x8r8g8b8);
    source->lock();
    // Every colour a nearest sample may give: each source pixel plus the mask colour.
    std::set<uint32_t> colours = {source->getMask()};
    for (int y = 0; y < source->getHeight(); ++y)
        for (int x = 0; x < source->getWidth(); ++x) colours.insert(source->getPixelFast(x, y));
    source->unlock();
    for (const CanvasMatrix& m : extremes) {
        for (bool filter : {false, true}) {
            auto dest = transformed(*source, m, filter);
            // Filtered pixels blend: any colour may come out.
            if (!dest || filter) continue;
            dest->lock();
            for (int y = 0; y < dest->getHeight(); ++y)
                for (int x = 0; x < dest->getWidth(); ++x)
                    ASSERT_EQ(colours.count(dest->getPixelFast(x, y)), 1u)
                        << "matrix " << m.a << " " << m.b << " " << m.c << " " << m.d;
            dest->unlock();
        }
    }
}

TEST(DrawTransformed, KeepsTheDestinationInItsOwnFormat) {
    auto source = drawn({"#."});
    // Doubling y turns the 2x1 source into a 2x2 box.
    auto box = transformedBox(2, 1, 0, 0, {1, 0, 0, 2});
    ASSERT_TRUE(box);
    // The destination is 16 bits while the source is 32, so drawTransformed converts each sample
    // to the destination's format.
    auto dest = makeCanvas(box->width, box->height, surface_formats::r5g6b5);
    drawTransformed(*dest, *source, {1, 0, 0, 2}, 0, 0, false);
    // The source's white reads as 0xFFF8FCF8 once stored in 16 bits.
    EXPECT_EQ(picture(*dest, 0xFFF8FCF8), (Picture{"#.", "#."}));
}

} // namespace
