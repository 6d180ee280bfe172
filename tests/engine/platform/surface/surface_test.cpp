/*
 * Checks PixelSurface's contract as callers see it: which requests creation refuses, how fills and
 * blits treat rectangles, formats and colour keys, and how locks, mip chains, cube faces, depth
 * buffers, change counts and device copies behave. The helpers read results back only through lock
 * and unlock. Each raw call copies one pixel's bytes out of the locked bits, so pixels() returns a
 * whole image for comparison and leaves the lock count where it found it.
 */
#include "platform/surface/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

namespace formats = surface_formats;

// Returns null wherever creation refuses the request, so tests that go on to use the surface
// assert on it first.
std::shared_ptr<PixelSurface>
make(int width, int height, const SurfaceFormat& format = formats::x8r8g8b8, unsigned caps = 0) {
    return PixelSurface::create({width, height, format, caps});
}

// Only bytesPerPixel bytes are copied into a zeroed uint32_t, so for 16- and 24-bit formats the
// remaining bytes of the result stay zero.
uint32_t raw(PixelSurface& surface, int x, int y) {
    LockedBits bits;
    EXPECT_TRUE(surface.lock(bits));
    uint32_t value = 0;
    const int bytes = surface.format().bytesPerPixel();
    // Rows start pitch bytes apart, not width times bytes. For example, pixel (2, 1) of a 3-wide
    // r8g8b8 surface with pitch 12 starts at byte 12 + 6 = 18.
    std::memcpy(&value, bits.bits + y * bits.pitch + x * bytes, bytes);
    surface.unlock();
    return value;
}

// Every pixel as its raw value, row by row.
std::vector<uint32_t> pixels(PixelSurface& surface) {
    std::vector<uint32_t> all;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) all.push_back(raw(surface, x, y));
    return all;
}

TEST(PixelSurface, CreationRefusesWhatCannotBeStored) {
    // These are refused: zero width, zero height, negative width, a 12-bit format, and two
    // oversize surfaces. The last, at 4 bytes a pixel, would need 20000 × 20000 × 4 = 1.6e9 bytes.
    const SurfaceRequest refused[] = {
        {0, 10, formats::x8r8g8b8, 0},  {10, 0, formats::x8r8g8b8, 0},
        {-4, 4, formats::x8r8g8b8, 0},  {4, 4, SurfaceFormat{12, 0, 0xF00, 0xF0, 0xF}, 0},
        {70000, 1, formats::r5g6b5, 0}, {20000, 20000, formats::x8r8g8b8, 0},
    };
    for (const SurfaceRequest& request : refused)
        EXPECT_EQ(PixelSurface::create(request), nullptr) << request.width << "x" << request.height;
    auto surface = make(3, 2, formats::r8g8b8);
    ASSERT_NE(surface, nullptr);
    // Three pixels of 3 bytes make 9 bytes, rounded up to the next multiple of 4.
    EXPECT_EQ(surface->pitch(), 12) << "rows are padded to 4 bytes";
}

// Large surfaces take the memory that freed ones of their size gave back.
TEST(PixelSurface, ANewSurfaceStartsAllZeroInMemoryThatAnotherUsed) {
    // Each turn checks that the new surface is all zero, then writes 0xA5 over it, so the next
    // surface of the same size passes only if creation clears memory that a freed surface gave
    // back.
    for (const SurfaceFormat& format : {formats::x8r8g8b8, formats::r5g6b5}) {
        for (int turn = 0; turn < 3; ++turn) {
            auto surface = make(300, 200, format);
            ASSERT_NE(surface, nullptr);
            LockedBits bits;
            ASSERT_TRUE(surface->lock(bits));
            // Pitch times height counts the padding bytes at the end of each row too.
            const size_t bytes = static_cast<size_t>(bits.pitch) * 200;
            EXPECT_EQ(std::count(bits.bits, bits.bits + bytes, 0), static_cast<long>(bytes))
                << format.depth << " bits, turn " << turn;
            std::memset(bits.bits, 0xA5, bytes);
            surface->unlock();
        }
    }
}

TEST(PixelSurface, FillCoversExactlyTheRectangle) {
    auto surface = make(4, 3);
    ASSERT_TRUE(surface->fill({0, 0, 4, 3}, 0x111111));
    // Rectangles are left, top, right, bottom, with right and bottom excluded: {1, 1, 3, 2} covers
    // x 1 and 2 on row 1 only, as the expected image shows.
    ASSERT_TRUE(surface->fill({1, 1, 3, 2}, 0xABCDEF));
    EXPECT_EQ(pixels(*surface), (std::vector<uint32_t>{0x111111, 0x111111, 0x111111, 0x111111, //
                                                       0x111111, 0xABCDEF, 0xABCDEF, 0x111111, //
                                                       0x111111, 0x111111, 0x111111, 0x111111}));
}

TEST(PixelSurface, RectanglesOutsideAreRefusedNotClipped) {
    auto surface = make(4, 4);
    auto source = make(4, 4);
    surface->fill(surface->bounds(), 0x222222);
    const std::vector<uint32_t> before = pixels(*surface);
    // These run past each edge in turn, then give an empty rectangle (right equal to left) and an
    // inverted one.
    const SurfaceRect bad[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {3, 0, 5, 2},
                               {0, 3, 2, 5},  {2, 2, 2, 3},  {2, 2, 1, 1}};
    for (const SurfaceRect& rect : bad) {
        EXPECT_FALSE(surface->fill(rect, 0xFFFFFF));
        EXPECT_FALSE(surface->blit(rect, *source, rect, nullptr));
        // Only the source rectangle is bad here, so the source side is checked on its own.
        EXPECT_FALSE(surface->blit({0, 0, 1, 1}, *source, rect, nullptr));
    }
    // No refused call may write part of its rectangle.
    EXPECT_EQ(pixels(*surface), before);
}

TEST(PixelSurface, BlitsRefuseDifferentFormats) {
    auto surface = make(2, 2, formats::x8r8g8b8);
    auto other = make(2, 2, formats::r5g6b5);
    // Blits do not convert formats; a mismatch is refused outright.
    EXPECT_FALSE(surface->blit({0, 0, 2, 2}, *other, {0, 0, 2, 2}, nullptr));
}

// Decoders and 3D devices leave the unused byte of their pixels as they like: a pixel is
// keyed by its colour bits alone, and a key with other bits set keys nothing.
TEST(PixelSurface, KeyedBlitSkipsPixelsWhoseColourBitsMatch) {
    auto source = make(4, 1);
    auto dest = make(4, 1);
    LockedBits bits;
    source->lock(bits);
    // The pixels are red, all zero, only the top byte set, and top byte plus the lowest colour
    // bit. With key 0, pixels 1 and 2 match on their colour bits and are skipped; pixel 3 differs
    // in bit 0 and is copied.
    const uint32_t row[4] = {0x00FF0000, 0x00000000, 0xFF000000, 0x01000001};
    std::memcpy(bits.bits, row, sizeof row);
    source->unlock();
    dest->fill(dest->bounds(), 0x00FFFFFF);
    const uint32_t key = 0;
    ASSERT_TRUE(dest->blit({0, 0, 4, 1}, *source, {0, 0, 4, 1}, &key));
    EXPECT_EQ(pixels(*dest),
              (std::vector<uint32_t>{0x00FF0000, 0x00FFFFFF, 0x00FFFFFF, 0x01000001}));
    // This key has bits outside the colour bits, so nothing matches and the row arrives exactly as
    // stored, top bytes included.
    const uint32_t wideKey = 0xFF000000;
    ASSERT_TRUE(dest->blit({0, 0, 4, 1}, *source, {0, 0, 4, 1}, &wideKey));
    EXPECT_EQ(pixels(*dest), (std::vector<uint32_t>(std::begin(row), std::end(row))));
    ASSERT_TRUE(dest->fill(dest->bounds(), 0x00FFFFFF));
    // With no key every pixel is copied, so the all-zero pixel now overwrites the white one.
    ASSERT_TRUE(dest->blit({0, 0, 4, 1}, *source, {0, 0, 4, 1}, nullptr));
    EXPECT_EQ(raw(*dest, 1, 0), 0u);
}

TEST(PixelSurface, StretchedBlitTakesTheNearestPixel) {
    auto source = make(2, 1, formats::r5g6b5);
    auto dest = make(4, 2, formats::r5g6b5);
    source->fill({0, 0, 1, 1}, 0x1111);
    source->fill({1, 0, 2, 1}, 0x2222);
    // Stretching 2×1 to 4×2 maps each source pixel to two columns on both rows.
    ASSERT_TRUE(dest->blit(dest->bounds(), *source, source->bounds(), nullptr));
    EXPECT_EQ(pixels(*dest), (std::vector<uint32_t>{0x1111, 0x1111, 0x2222, 0x2222, //
                                                    0x1111, 0x1111, 0x2222, 0x2222}));
}

TEST(PixelSurface, OverlappingCopyWithinOneSurfaceReadsTheOriginal) {
    auto surface = make(4, 1, formats::r8g8b8);
    for (int x = 0; x < 4; ++x) surface->fill({x, 0, x + 1, 1}, 0x10 * (x + 1));
    // This shifts right by one within the same surface. The result 0x10, 0x10, 0x20, 0x30 shows
    // that each pixel was read before being overwritten; a copy done left to right would spread
    // 0x10 across the row.
    ASSERT_TRUE(surface->blit({1, 0, 4, 1}, *surface, {0, 0, 3, 1}, nullptr));
    EXPECT_EQ(pixels(*surface), (std::vector<uint32_t>{0x10, 0x10, 0x20, 0x30}));
}

TEST(PixelSurface, LocksAreCountedAndNeverGoBelowZero) {
    auto surface = make(2, 2);
    LockedBits a, b;
    ASSERT_TRUE(surface->lock(a));
    ASSERT_TRUE(surface->lock(b));
    // A nested lock hands out the same bits.
    EXPECT_EQ(a.bits, b.bits);
    EXPECT_EQ(surface->lockCount(), 2);
    surface->unlock();
    surface->unlock();
    // This third unlock has no lock to match; the count stays at zero rather than going negative.
    surface->unlock();
    EXPECT_EQ(surface->lockCount(), 0);
}

TEST(PixelSurface, MipChainHalvesDownToOneByOne) {
    // Each level halves both sides without going below 1: 8×2, 4×1, 2×1, 1×1. A chain is made only
    // with these caps, as the next check shows.
    auto surface = make(8, 2, formats::a8r8g8b8, surfaceTexture | surfaceMipmapped);
    std::vector<std::pair<int, int>> sizes;
    for (PixelSurface* level = surface.get(); level; level = level->mipSublevel())
        sizes.emplace_back(level->width(), level->height());
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{8, 2}, {4, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(make(8, 2)->mipSublevel(), nullptr);
}

TEST(PixelSurface, CubeMapHasSixFacesEachWithItsChain) {
    auto cube = make(4, 4, formats::x8r8g8b8, surfaceTexture | surfaceCubeMap | surfaceMipmapped);
    ASSERT_NE(cube, nullptr);
    // The positive X face is the surface that was created.
    EXPECT_EQ(cube->cubeFace(CubeFace::PositiveX), cube.get());
    std::vector<PixelSurface*> faces;
    for (CubeFace face : {CubeFace::PositiveX, CubeFace::NegativeX, CubeFace::PositiveY,
                          CubeFace::NegativeY, CubeFace::PositiveZ, CubeFace::NegativeZ}) {
        PixelSurface* surface = cube->cubeFace(face);
        ASSERT_NE(surface, nullptr);
        EXPECT_NE(surface->mipSublevel(), nullptr);
        for (PixelSurface* seen : faces) EXPECT_NE(seen, surface);
        faces.push_back(surface);
    }
    EXPECT_EQ(make(4, 4)->cubeFace(CubeFace::NegativeZ), nullptr);
}

TEST(PixelSurface, DepthBufferMustMatchInSizeAndKind) {
    auto surface = make(4, 4);
    // A 16-bit format with its trailing flag set, used with the depth-buffer cap.
    const SurfaceFormat depth16{16, 0, 0, 0, 0, true};
    // Refused in turn: a colour surface, then a depth buffer of another size.
    EXPECT_FALSE(surface->attachDepthBuffer(make(4, 4)));
    EXPECT_FALSE(surface->attachDepthBuffer(make(2, 4, depth16, surfaceDepthBuffer)));
    EXPECT_TRUE(surface->attachDepthBuffer(make(4, 4, depth16, surfaceDepthBuffer)));
    ASSERT_NE(surface->depthBuffer(), nullptr);
    // A depth buffer refuses fills, even inside its bounds.
    EXPECT_FALSE(surface->depthBuffer()->fill({0, 0, 1, 1}, 0));
    surface->detachDepthBuffer();
    EXPECT_EQ(surface->depthBuffer(), nullptr);
}

TEST(PixelSurface, EveryChanceToChangeThePixelsCounts) {
    auto surface = make(4, 4);
    auto other = make(4, 4);
    unsigned count = surface->changeCount();
    // Reports whether the count moved since the last call, then takes the new value.
    const auto changed = [&] {
        const bool grew = surface->changeCount() != count;
        count = surface->changeCount();
        return grew;
    };
    LockedBits bits;
    ASSERT_TRUE(surface->lock(bits));
    // A lock counts as a change because the caller may write through the bits.
    EXPECT_TRUE(changed()) << "lock";
    surface->unlock();
    EXPECT_TRUE(changed()) << "unlock";
    ASSERT_TRUE(surface->fill({0, 0, 2, 2}, 1));
    EXPECT_TRUE(changed()) << "fill";
    ASSERT_FALSE(surface->fill({3, 3, 5, 5}, 1));
    EXPECT_FALSE(changed()) << "refused fill";
    ASSERT_TRUE(surface->blit({0, 0, 2, 2}, *other, {0, 0, 2, 2}, nullptr));
    EXPECT_TRUE(changed()) << "blit onto it";
    // Being the source of a blit does not count.
    ASSERT_TRUE(other->blit({0, 0, 2, 2}, *surface, {0, 0, 2, 2}, nullptr));
    EXPECT_FALSE(changed()) << "blit from it";
    ASSERT_TRUE(surface->flip(*other));
    EXPECT_TRUE(changed()) << "flip";
}

TEST(PixelSurface, ADeviceCopyGoesWithTheSurface) {
    // The destructor sets a flag, so the test sees when the surface destroys its copy.
    struct Copy : PixelSurface::DeviceCopy {
        explicit Copy(bool& gone) : gone(gone) {}
        ~Copy() override { gone = true; }
        bool& gone;
    };
    bool firstGone = false, secondGone = false;
    auto surface = make(2, 2);
    surface->setDeviceCopy(std::make_unique<Copy>(firstGone));
    surface->setDeviceCopy(std::make_unique<Copy>(secondGone));
    // Setting a new copy destroys the one it replaces.
    EXPECT_TRUE(firstGone) << "replaced";
    EXPECT_NE(surface->deviceCopy(), nullptr);
    // Dropping the last reference destroys the surface, and with it the device copy it holds.
    surface.reset();
    EXPECT_TRUE(secondGone);
}

} // namespace
