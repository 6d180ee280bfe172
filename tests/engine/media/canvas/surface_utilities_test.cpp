/*
 * Checks texture sizing, the format and capabilities that createSurface picks from canvas flags,
 * mipmap building and rebuilding, and copySurface's scaling and refusals. Texture sizes become
 * powers of two within the device's limits, or 256 square when there is no device. Mipmap levels
 * are compared with averageBytes, a byte-by-byte average that rounds down. The canvas tests show
 * that a texture canvas rebuilds its lower levels only when its texture is asked for after
 * drawing, or when a cube map moves to another face.
 */
#include "canvas_pictures.h"
#include "media/canvas/canvas_flags.h"
#include "media/canvas/locked_surface.h"
#include "media/canvas/mipmaps.h"
#include "media/canvas/surface_copy.h"
#include "media/canvas/surface_creation.h"
#include "media/canvas/texture_size.h"

#include <gtest/gtest.h>

namespace {

namespace formats = surface_formats;

TEST(TextureSize, FitsToTheDeviceLimits) {
    struct Case {
        const char* name;
        int width, height;
        TextureCaps caps;
        int expectedWidth, expectedHeight;
    };
    TextureCaps square;
    square.squareOnly = true;
    TextureCaps aspect2;
    aspect2.maxAspectRatio = 2;
    TextureCaps bounded;
    bounded.minWidth = 8;
    bounded.minHeight = 4;
    bounded.maxWidth = 64;
    bounded.maxHeight = 256;
    // Each side rounds up to a power of two: 100 x 30 gives 128 x 32. Square only raises both to
    // the larger side, 128. An aspect limit of 2 raises 32 to 64, and for the tall case raises 4
    // to 16 against 32. Zero or negative sizes become 1. Bounds raise 2 x 1 to 8 x 4 and cut 512 x
    // 512 to 64 x 256.
    const Case cases[] = {
        {"no limits", 100, 30, {}, 128, 32},
        {"square only", 100, 30, square, 128, 128},
        {"aspect 2", 100, 30, aspect2, 128, 64},
        {"aspect 2, tall", 3, 30, aspect2, 16, 32},
        {"zero", 0, 0, {}, 1, 1},
        {"negative", -5, 1, {}, 1, 1},
        {"minimum", 2, 1, bounded, 8, 4},
        {"maximum", 300, 300, bounded, 64, 256},
        {"already a power of two", 64, 16, {}, 64, 16},
    };
    for (const Case& c : cases) {
        int w = c.width, h = c.height;
        adjustTextureSize(w, h, &c.caps);
        EXPECT_EQ(w, c.expectedWidth) << c.name;
        EXPECT_EQ(h, c.expectedHeight) << c.name;
    }
    // With no caps at all, any size becomes 256 square.
    int w = 100, h = 30;
    adjustTextureSize(w, h, nullptr);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
}

// Settings whose eight texture formats are told apart by their depth or masks.
SurfaceSettings distinctFormats() {
    SurfaceSettings settings;
    settings.primaryFormat = formats::r5g6b5;
    // The slot order matters. The createSurface cases expect colour in 0, its second format in 1,
    // alpha in 2, colour with alpha in 4, and masked in 7. The primary format is what non-texture
    // surfaces and flagless textures get.
    const SurfaceFormat choices[textureFormatCount] = {
        formats::x8r8g8b8, formats::r8g8b8,
        formats::a4r4g4b4, formats::a8r8g8b8,
        formats::a1r5g5b5, {32, 0xFF000000, 0xFF, 0xFF00, 0xFF0000},
        formats::x1r5g5b5, {32, 0xFF000000, 0xFF0000, 0xFF, 0xFF00}};
    std::copy(std::begin(choices), std::end(choices), settings.textureFormats);
    return settings;
}

// Every surface is asked for at 100 x 30. Default caps set no limits, so textures come back 128 x
// 32 and other surfaces stay 100 x 30.
TEST(CreateSurface, FlagsPickTheFormatAndKind) {
    const SurfaceSettings settings = distinctFormats();
    static TextureCaps anyDevice;
    SurfaceSettings withDevice = settings;
    withDevice.textureCaps = &anyDevice;
    struct Case {
        const char* name;
        int flags;
        SurfaceFormat format;
        unsigned caps;
    };
    // Video memory drops the managed and mipmapped bits. Mipmapped alone adds surfaceMipmapped.
    // Masked picks slot 7 even with colour and alpha set.
    const Case cases[] = {
        {"plain", 0, formats::r5g6b5, 0},
        {"system memory", canvasSystemMemory, formats::r5g6b5, surfaceSystemMemory},
        {"system ARGB", canvasSystemArgb, formats::a8r8g8b8, surfaceSystemMemory},
        {"colour texture", canvasTexture | canvasColor, settings.textureFormats[0],
         surfaceTexture | surfaceManaged},
        {"colour, second", canvasTexture | canvasColor | canvasSecondFormat,
         settings.textureFormats[1], surfaceTexture | surfaceManaged},
        {"alpha", canvasTexture | canvasAlpha, settings.textureFormats[2],
         surfaceTexture | surfaceManaged},
        {"colour and alpha", canvasTexture | canvasColor | canvasAlpha, settings.textureFormats[4],
         surfaceTexture | surfaceManaged},
        {"masked wins",
         canvasTexture | canvasColor | canvasAlpha | canvasMasked | canvasSecondFormat,
         settings.textureFormats[7], surfaceTexture | surfaceManaged},
        {"texture in the display format", canvasTexture, formats::r5g6b5,
         surfaceTexture | surfaceManaged},
        {"mipmapped", canvasTexture | canvasColor | canvasMipmapped, settings.textureFormats[0],
         surfaceTexture | surfaceManaged | surfaceMipmapped},
        {"video memory: no mipmaps", canvasTexture | canvasMipmapped | canvasVideoMemory,
         formats::r5g6b5, surfaceTexture},
        {"cube map", canvasTexture | canvasCubeMap, formats::r5g6b5,
         surfaceTexture | surfaceManaged | surfaceCubeMap},
    };
    for (const Case& c : cases) {
        auto surface = createSurface(100, 30, c.flags, withDevice);
        ASSERT_NE(surface, nullptr) << c.name;
        EXPECT_EQ(surface->format(), c.format) << c.name;
        EXPECT_EQ(surface->caps(), c.caps) << c.name;
        const bool texture = c.flags & canvasTexture;
        EXPECT_EQ(surface->width(), texture ? 128 : 100) << c.name;
        EXPECT_EQ(surface->height(), texture ? 32 : 30) << c.name;
    }
}

TEST(CreateSurface, TexturesWithoutADeviceAreTwoFiftySixSquare) {
    // Without textureCaps in the settings, the size follows the no-device rule, not the requested
    // 10 x 10.
    auto surface = createSurface(10, 10, canvasTexture, SurfaceSettings{});
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width(), 256);
    EXPECT_EQ(surface->height(), 256);
}

// Each byte is summed on its own across the values, so one lane never carries into the next, and
// then divided with truncation. Bytes 0xFF and 0x03 give 0x102 / 2 = 0x81.
uint32_t averageBytes(std::initializer_list<uint32_t> values) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 0;
        for (uint32_t v : values) sum += (v >> shift) & 0xFF;
        result |= (sum / static_cast<uint32_t>(values.size())) << shift;
    }
    return result;
}

// A 4 x 1 top gives a 2 x 1 level of pair averages, then a 1 x 1 level.
TEST(Mipmaps, LevelsAverageWhatTheyCoverRoundingDown) {
    auto top = PixelSurface::create({4, 1, formats::a8r8g8b8, surfaceTexture | surfaceMipmapped});
    const uint32_t p[4] = {0xFF0102FF, 0x03040500, 0x80FFFE01, 0x7F000003};
    {
        LockedSurface pixels(*top);
        for (int x = 0; x < 4; ++x) pixels.plot(x, 0, p[x]);
    }
    buildMipmaps(*top);
    PixelSurface* half = top->mipSublevel();
    PixelSurface* one = half->mipSublevel();
    LockedSurface halfPixels(*half);
    LockedSurface onePixels(*one);
    EXPECT_EQ(halfPixels.point(0, 0), averageBytes({p[0], p[1]}));
    EXPECT_EQ(halfPixels.point(1, 0), averageBytes({p[2], p[3]}));
    // The last level averages the already rounded level above, not the four originals.
    EXPECT_EQ(onePixels.point(0, 0),
              averageBytes({averageBytes({p[0], p[1]}), averageBytes({p[2], p[3]})}));
}

// A 2 x 4 top gives a 1 x 2 level, each pixel the average of a 2 x 2 block of four, and then 1 x 1
// from the two in that column.
TEST(Mipmaps, SquareLevelsAverageFourAndColumnsTwo) {
    auto top = PixelSurface::create({2, 4, formats::a8r8g8b8, surfaceTexture | surfaceMipmapped});
    const uint32_t p[8] = {0x01010101, 0x02020202, 0x03030303, 0xFFFFFFFF,
                           0x10203040, 0x0A0B0C0D, 0x00000003, 0x00000000};
    {
        LockedSurface pixels(*top);
        for (int i = 0; i < 8; ++i) pixels.plot(i % 2, i / 2, p[i]);
    }
    buildMipmaps(*top);
    LockedSurface level(*top->mipSublevel());
    const uint32_t upper = averageBytes({p[0], p[1], p[2], p[3]});
    const uint32_t lower = averageBytes({p[4], p[5], p[6], p[7]});
    EXPECT_EQ(level.point(0, 0), upper);
    EXPECT_EQ(level.point(0, 1), lower);
    LockedSurface last(*top->mipSublevel()->mipSublevel());
    EXPECT_EQ(last.point(0, 0), averageBytes({upper, lower}));
}

// A 2 x 2 surface has a 1 x 1 sublevel. Four equal pixels average to exactly the cls colour.
TEST(Mipmaps, TextureCanvasRebuildsOnlyWhenModified) {
    auto surface =
        PixelSurface::create({2, 2, formats::x8r8g8b8, surfaceTexture | surfaceMipmapped});
    gxCanvas canvas(nullptr, surface, canvasTexture | canvasMipmapped);
    PixelSurface* lower = surface->mipSublevel();
    // Each read locks the sublevel only for that expression.
    auto lowerPixel = [&] { return LockedSurface(*lower).point(0, 0); };
    canvas.setClsColor(0xFF404040);
    canvas.cls();
    // Cls changes only the top level. The sublevel keeps its first black until getTexSurface is
    // called.
    EXPECT_EQ(lowerPixel(), 0xFF000000u) << "stale until asked for";
    EXPECT_EQ(canvas.getTexSurface(), surface.get());
    EXPECT_EQ(lowerPixel(), 0xFF404040u);
    // Writing the sublevel directly is not a change to the canvas, so the next getTexSurface
    // leaves it as written.
    LockedSurface(*lower).plot(0, 0, 0xFF123456);
    canvas.getTexSurface();
    EXPECT_EQ(lowerPixel(), 0xFF123456u) << "unchanged canvas: no rebuild";
}

// The canvas starts on the positive Z face.
TEST(Mipmaps, ChangingCubeFaceRebuildsTheFaceDrawnOn) {
    auto cube = PixelSurface::create(
        {2, 2, formats::x8r8g8b8, surfaceTexture | surfaceMipmapped | surfaceCubeMap});
    gxCanvas canvas(nullptr, cube, canvasTexture | canvasMipmapped | canvasCubeMap);
    PixelSurface* positiveZ = cube->cubeFace(CubeFace::PositiveZ);
    EXPECT_EQ(canvas.getSurface(), positiveZ);
    canvas.setClsColor(0xFF202020);
    canvas.cls();
    // Switching faces rebuilds the levels of the face that was drawn on, and the new face stays
    // black.
    canvas.setCubeFace(0);
    EXPECT_EQ(canvas.getSurface(), cube->cubeFace(CubeFace::NegativeX));
    EXPECT_EQ(LockedSurface(*positiveZ->mipSublevel()).point(0, 0), 0xFF202020u);
    EXPECT_EQ(LockedSurface(*cube->cubeFace(CubeFace::NegativeX)).point(0, 0), 0xFF000000u);
}

// The source holds 1 to 4. Reading from row 1 with height -2 flips the rows, and the width of 4
// doubles each column.
TEST(CopySurface, ScalesFlipsAndRefusesOutsideRectangles) {
    auto source = PixelSurface::create({2, 2, formats::a8r8g8b8, 0});
    {
        LockedSurface pixels(*source);
        pixels.plot(0, 0, 0xFF000001);
        pixels.plot(1, 0, 0xFF000002);
        pixels.plot(0, 1, 0xFF000003);
        pixels.plot(1, 1, 0xFF000004);
    }
    auto dest = PixelSurface::create({4, 2, formats::a8r8g8b8, 0});
    ASSERT_TRUE(copySurface(*dest, 0, 0, 4, 2, *source, 0, 1, 2, -2));
    LockedSurface pixels(*dest);
    const uint32_t expected[2][4] = {{3, 3, 4, 4}, {1, 1, 2, 2}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixels.point(x, y), 0xFF000000 | expected[y][x]);
    // Each refusal returns false. Dest columns 1 to 5 pass width 4. Height -2 from row 0 reaches
    // row -1. Source columns 1 to 3 pass width 2. A dest width of zero is also refused.
    EXPECT_FALSE(copySurface(*dest, 1, 0, 4, 2, *source, 0, 0, 2, 2));
    EXPECT_FALSE(copySurface(*dest, 0, 0, 4, 2, *source, 0, 0, 2, -2));
    EXPECT_FALSE(copySurface(*dest, 0, 0, 4, 2, *source, 1, 0, 2, 2));
    EXPECT_FALSE(copySurface(*dest, 0, 0, 0, 2, *source, 0, 0, 2, 2));
}

} // namespace
