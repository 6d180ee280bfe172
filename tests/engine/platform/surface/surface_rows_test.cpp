// Fills and copies work a row at a time, specialised per pixel size and sixteen bytes at
// a stroke where they can: each case here is checked byte for byte against a plain model
// of the operation, over every pixel size and over lengths and positions that end a row
// inside, at and just past the strokes.
#include "platform/surface/pixel_rows.h"
#include "platform/surface/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

namespace formats = surface_formats;

// Byte written over every pixel byte before a test runs, so a pixel that an operation should leave
// alone can be told from one it wrote; `guard` marks memory past a surface's rows.
constexpr uint8_t untouched = 0xA5;
constexpr uint8_t guard = 0x5A;

// One format per pixel size, 1, 2, 3 and 4 bytes, with the 8-bit one given inline by its masks.
const SurfaceFormat everySize[] = {
    {8, 0, 0xE0, 0x1C, 0x03}, formats::r5g6b5, formats::r8g8b8, formats::x8r8g8b8};

// Keys compare colour bits only: every size, and formats whose pixels hold other bits (an
// unused bit, alpha) beside the unused byte of x8r8g8b8.
const SurfaceFormat keyedFormats[] = {{8, 0, 0xE0, 0x1C, 0x03}, formats::r5g6b5,
                                      formats::r8g8b8,          formats::x8r8g8b8,
                                      formats::x1r5g5b5,        formats::a8r8g8b8};

// A surface over memory of the test's own, with guard bytes after its last row, so that
// a write past a row's end shows.
struct GuardedSurface {
    // A pitch of 0 means rows packed at width * bytes. Only the pitch * height bytes of the rows
    // are set to `untouched`, so a gap after each row's pixels also reads `untouched`; the 64
    // bytes after them keep `guard`. The surface wraps this vector's memory.
    GuardedSurface(int width, int height, const SurfaceFormat& format, int pitch = 0)
        : bytes(format.bytesPerPixel()), pitch(pitch ? pitch : width * bytes),
          memory(static_cast<size_t>(this->pitch) * height + 64, guard) {
        std::memset(memory.data(), untouched, static_cast<size_t>(this->pitch) * height);
        surface = PixelSurface::wrap(width, height, this->pitch, format, memory.data());
    }
    // Address of a pixel's first byte, found through the pitch; nothing checks the position
    // against the surface.
    uint8_t* at(int x, int y) { return memory.data() + y * pitch + x * bytes; }
    // Copies the pixel's bytes into a zeroed word, so for pixels under 4 bytes the word's other
    // bytes stay 0, as storedBits leaves them (on a little-endian host).
    uint32_t pixel(int x, int y) {
        uint32_t value = 0;
        std::memcpy(&value, at(x, y), bytes);
        return value;
    }
    void set(int x, int y, uint32_t value) { std::memcpy(at(x, y), &value, bytes); }
    // Checks only the 64 trailing bytes; a gap between rows is checked by the test that sets a
    // wider pitch.
    bool guardIntact() const {
        for (size_t i = memory.size() - 64; i < memory.size(); ++i)
            if (memory[i] != guard) return false;
        return true;
    }

    int bytes;
    int pitch;
    std::vector<uint8_t> memory;
    std::shared_ptr<PixelSurface> surface;
};

// Keeps the bytes a pixel of that size stores: 0x89ABCDEF gives 0xCDEF at 2 bytes and 0xABCDEF at
// 3. Four bytes are returned whole because shifting 1u by 32 is undefined.
uint32_t storedBits(uint32_t value, int bytes) {
    return bytes == 4 ? value : value & ((1u << (8 * bytes)) - 1);
}

// A varied pixel value for position i: distinct in every byte.
uint32_t patternPixel(int i, int bytes) {
    // The product wraps modulo 2^32; for i = 0 it is 0x070E151C before the xor.
    return storedBits(0x01020304u * (i + 7) ^ 0x9E3779B9u, bytes);
}

// Widths 1 to 52 end rows inside, at and past the 16-byte strokes at every size (16, 8, 5 and 4
// pixels a stroke), and lefts of 0, 1 and 3 shift where the strokes start.
TEST(SurfaceRows, FillWritesEveryPixelOfTheRectangleAndNothingElse) {
    for (const SurfaceFormat& format : everySize) {
        for (int left : {0, 1, 3}) {
            for (int width = 1; width <= 52; ++width) {
                SCOPED_TRACE(testing::Message()
                             << format.depth << " bits, left " << left << ", width " << width);
                const int surfaceWidth = left + width;
                GuardedSurface target(surfaceWidth, 3, format);
                ASSERT_TRUE(target.surface->fill({left, 1, left + width, 3}, 0x89ABCDEF));
                const uint32_t filled = storedBits(0x89ABCDEF, target.bytes);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < surfaceWidth; ++x) {
                        // The rectangle ends at the surface's right and bottom edges, so only the
                        // top row and the columns left of `left` lie outside it.
                        const bool inside = y >= 1 && x >= left;
                        std::vector<uint8_t> expected(target.bytes, untouched);
                        if (inside) std::memcpy(expected.data(), &filled, target.bytes);
                        ASSERT_EQ(std::memcmp(target.at(x, y), expected.data(), target.bytes), 0)
                            << "pixel " << x << "," << y;
                    }
                // The rectangle's last row ends where the guard begins, so a fill running past it
                // breaks the guard.
                EXPECT_TRUE(target.guardIntact());
            }
        }
    }
}

struct KeyedRowCase {
    const char* name;
    int left; // of both rectangles
    int width;
    int keyEvery; // source pixels at multiples of this are the key; 0: none
    // Also keys the row's first and last pixel, so that a keyed pixel sits at each end of the
    // copied row.
    bool keyFirstAndLast;
};

// Widths are picked against the strokes: 4 pixels fill one stroke at 4 bytes, 8 pixels one at 2
// bytes, and 19 or 33 leave a tail.
const KeyedRowCase keyedRowCases[] = {
    {"one pixel, keyed", 0, 1, 0, true},
    {"one pixel, copied", 0, 1, 0, false},
    {"short row", 1, 3, 2, false},
    {"one stroke at 4 bytes", 0, 4, 3, true},
    {"one stroke and a pixel", 0, 5, 2, true},
    {"one stroke at 2 bytes", 0, 8, 3, false},
    {"strokes and a tail", 2, 19, 4, true},
    {"misaligned strokes", 3, 33, 5, false},
    {"every other pixel", 0, 40, 2, true},
    {"no key in the row", 1, 37, 0, false},
    {"all keys", 0, 24, 1, true},
};

// The model: a source pixel whose colour bits equal the key leaves the destination's pixel,
// whatever its other bits hold. The copy works on the rectangle of both surfaces.
template <typename KeyedCopy> void checkKeyedCopies(const KeyedCopy& keyedCopy) {
    for (const SurfaceFormat& format : keyedFormats) {
        for (const KeyedRowCase& c : keyedRowCases) {
            SCOPED_TRACE(testing::Message() << format.depth << " bits, " << c.name
                                            << ", colour bits " << std::hex << format.keyBits());
            // The rectangle runs from c.left to the surface's right edge; columns left of it are
            // outside the copy and must keep dest's pixels.
            const int width = c.left + c.width;
            GuardedSurface source(width, 2, format);
            GuardedSurface dest(width, 2, format);
            const uint32_t colour = format.keyBits();
            // The key holds colour bits only, cut to the pixel's size, so it can be compared with
            // a pixel masked by `colour`.
            const uint32_t key = storedBits(0x00C0FFEE & colour, source.bytes);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) {
                    const int i = x - c.left;
                    // i counts from the rectangle's left edge; keyEvery 3 with width 4 keys i = 0
                    // and i = 3.
                    const bool keyed = (c.keyEvery && i % c.keyEvery == 0) ||
                                       (c.keyFirstAndLast && (i == 0 || i == c.width - 1));
                    // A keyed pixel keeps the pattern's bits outside the colour bits, so the copy
                    // must mask them off before comparing; in a format where every stored bit is a
                    // colour bit this adds nothing.
                    const uint32_t other = patternPixel(x + 100 * y, source.bytes) & ~colour;
                    source.set(x, y, keyed ? key | other : patternPixel(x + 100 * y, source.bytes));
                    dest.set(x, y, patternPixel(x + 31 * y + 500, dest.bytes));
                }
            // Copying the struct copies its memory, but the copy's surface still wraps dest's
            // memory, so only the copy's bytes are read here.
            GuardedSurface before = dest;
            keyedCopy(dest, source, SurfaceRect{c.left, 0, width, 2}, key);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint32_t from = source.pixel(x, y);
                    // Whether a pixel is keyed is found again from the source's bits, as the copy
                    // must find it, not taken from the case.
                    const bool keyed = (from & colour) == key;
                    const uint32_t expected = x < c.left || keyed ? before.pixel(x, y) : from;
                    ASSERT_EQ(dest.pixel(x, y), expected) << "pixel " << x << "," << y;
                }
            EXPECT_TRUE(dest.guardIntact());
        }
    }
}

TEST(SurfaceRows, KeyedCopyLeavesExactlyTheKeyedPixels) {
    checkKeyedCopies(
        [](GuardedSurface& dest, GuardedSurface& source, const SurfaceRect& rect, uint32_t key) {
            ASSERT_TRUE(dest.surface->blit(rect, *source.surface, rect, &key));
        });
}

// Each machine uses the form that is faster on it: every form must copy alike.
TEST(SurfaceRows, EveryFormOfTheKeyedCopyLeavesExactlyTheKeyedPixels) {
    // pixelRowOps is asked for each form by name, so both are checked whichever one this machine
    // would choose.
    for (PixelRowForm form : {PixelRowForm::vector, PixelRowForm::scalar}) {
        SCOPED_TRACE(form == PixelRowForm::vector ? "vector form" : "scalar form");
        checkKeyedCopies([form](GuardedSurface& dest, GuardedSurface& source,
                                const SurfaceRect& rect, uint32_t key) {
            // The block starts at the rectangle's top-left pixel of each surface and steps by each
            // surface's own pitch.
            const BlockCopy copy{dest.at(rect.left, rect.top),
                                 dest.pitch,
                                 source.at(rect.left, rect.top),
                                 source.pitch,
                                 rect.width(),
                                 rect.height()};
            // The key goes with the format's colour-bit mask, so the row code can ignore a pixel's
            // other bits.
            const PixelKey pixelKey{key, source.surface->format().keyBits()};
            pixelRowOps(dest.bytes, form)->copyKeyedBlock(copy, pixelKey);
        });
    }
}

// Rows may start at any address, even inside a pixel's alignment.
TEST(SurfaceRows, FillsRowsStartingAtAnyAddress) {
    for (const SurfaceFormat& format : everySize) {
        const int bytes = format.bytesPerPixel();
        // Offsets 0 to 3 start the row off the alignment of every pixel size.
        for (int offset = 0; offset < 4; ++offset) {
            SCOPED_TRACE(testing::Message() << format.depth << " bits, offset " << offset);
            // Long enough that a row of any pixel size reaches the widest strokes and
            // leaves a tail after them.
            constexpr int width = 150;
            // `offset` guard bytes before the row and 16 after it.
            std::vector<uint8_t> memory(offset + width * bytes + 16, guard);
            pixelRowOps(bytes)->fill(memory.data() + offset, 0x89ABCDEF, width);
            const uint32_t filled = storedBits(0x89ABCDEF, bytes);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(std::memcmp(memory.data() + offset + x * bytes, &filled, bytes), 0)
                    << "pixel " << x;
            for (size_t i = offset + width * bytes; i < memory.size(); ++i)
                ASSERT_EQ(memory[i], guard) << "byte " << i;
            for (int i = 0; i < offset; ++i) ASSERT_EQ(memory[i], guard) << "byte " << i;
        }
    }
}

// Only formats under 4 bytes: the key's set bit lies above every stored bit, so no all-zero source
// pixel can match it. Every pixel must then be copied, and dest's `untouched` bytes turning to 0
// shows each one was.
TEST(SurfaceRows, AKeyWiderThanThePixelsMatchesNone) {
    for (const SurfaceFormat& format : {everySize[0], everySize[1], everySize[2]}) {
        SCOPED_TRACE(format.depth);
        GuardedSurface source(20, 1, format);
        GuardedSurface dest(20, 1, format);
        const uint32_t key = 0x01000000;
        source.surface->fill(source.surface->bounds(), 0);
        ASSERT_TRUE(dest.surface->blit({0, 0, 20, 1}, *source.surface, {0, 0, 20, 1}, &key));
        for (int x = 0; x < 20; ++x) EXPECT_EQ(dest.pixel(x, 0), 0u) << x;
    }
}

// Rows of a surface whose pitch leaves a gap after each row: the gap stays untouched.
TEST(SurfaceRows, KeyedCopyToTheRightAndBottomEdgesStaysInsideTheRows) {
    for (const SurfaceFormat& format : everySize) {
        SCOPED_TRACE(format.depth);
        const int bytes = format.bytesPerPixel();
        GuardedSurface source(21, 5, format);
        // Three gap bytes after each of dest's rows.
        GuardedSurface dest(21, 5, format, 21 * bytes + 3);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 21; ++x) source.set(x, y, patternPixel(x * 5 + y, bytes));
        const uint32_t key = source.pixel(20, 4);
        // The 17 by 3 source rectangle lands on dest's right and bottom edges, so the copy's last
        // row and column are the surface's own.
        ASSERT_TRUE(dest.surface->blit({4, 2, 21, 5}, *source.surface, {0, 0, 17, 3}, &key));
        for (int y = 0; y < 5; ++y)
            for (int gap = 0; gap < 3; ++gap)
                EXPECT_EQ(dest.memory[y * dest.pitch + 21 * bytes + gap], untouched) << y;
        // dest (20, 4) maps to source (20 - 4, 4 - 2) = (16, 2).
        EXPECT_EQ(dest.pixel(20, 4), source.pixel(16, 2));
        EXPECT_TRUE(dest.guardIntact());
    }
}

struct MoveCase {
    const char* name;
    SurfaceRect dest;
    SurfaceRect source;
};

// Each case's rectangles have the same size and lie in one 8 by 7 surface, so the copy reads from
// and writes to the same memory.
const MoveCase moveCases[] = {
    {"down", {1, 2, 7, 6}, {1, 0, 7, 4}},          {"up", {0, 0, 6, 4}, {0, 2, 6, 6}},
    {"right", {2, 1, 8, 5}, {0, 1, 6, 5}},         {"left", {0, 1, 6, 5}, {2, 1, 8, 5}},
    {"down and left", {0, 3, 5, 7}, {2, 1, 7, 5}}, {"onto itself", {1, 1, 6, 6}, {1, 1, 6, 6}},
};

// Within one surface, overlapping or not, a copy reads the source as it was before.
TEST(SurfaceRows, CopiesWithinOneSurfaceReadTheSourceAsItWas) {
    for (const SurfaceFormat& format : keyedFormats) {
        for (const MoveCase& c : moveCases) {
            for (bool keyed : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << format.depth << " bits, colour bits " << std::hex
                             << format.keyBits() << ", " << c.name << (keyed ? ", keyed" : ""));
                GuardedSurface surface(8, 7, format);
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 8; ++x)
                        surface.set(x, y, patternPixel(x + 8 * y, surface.bytes));
                const uint32_t colour = format.keyBits();
                // The key is the pixel just right of the source's top-left, so a keyed copy skips
                // at least that one.
                const uint32_t key = surface.pixel(c.source.left + 1, c.source.top) & colour;
                // A copy of the memory taken before the blit; the model reads the source from it.
                GuardedSurface original = surface;
                ASSERT_TRUE(surface.surface->blit(c.dest, *surface.surface, c.source,
                                                  keyed ? &key : nullptr));
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 8; ++x) {
                        uint32_t expected = original.pixel(x, y);
                        const bool inside = x >= c.dest.left && x < c.dest.right &&
                                            y >= c.dest.top && y < c.dest.bottom;
                        if (inside) {
                            // The source pixel for a destination pixel sits at the same offset
                            // from the source rectangle's corner.
                            const uint32_t from = original.pixel(x - c.dest.left + c.source.left,
                                                                 y - c.dest.top + c.source.top);
                            if (!keyed || (from & colour) != key) expected = from;
                        }
                        ASSERT_EQ(surface.pixel(x, y), expected) << "pixel " << x << "," << y;
                    }
            }
        }
    }
}

// Stretches 3 by 2 source pixels to 6 by 3 at column 1 of dest.
TEST(SurfaceRows, StretchedKeyedCopyPicksTheNearestAndSkipsTheKey) {
    for (const SurfaceFormat& format : keyedFormats) {
        SCOPED_TRACE(testing::Message()
                     << format.depth << " bits, colour bits " << std::hex << format.keyBits());
        GuardedSurface source(3, 2, format);
        GuardedSurface dest(7, 3, format);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) source.set(x, y, patternPixel(x + 3 * y, source.bytes));
        const uint32_t colour = format.keyBits();
        const uint32_t key = source.pixel(1, 0) & colour;
        ASSERT_TRUE(dest.surface->blit({1, 0, 7, 3}, *source.surface, {0, 0, 3, 2}, &key));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                // Pixels outside the rectangle and those whose source is keyed keep the
                // `untouched` bytes.
                uint32_t expected = storedBits(0xA5A5A5A5, dest.bytes);
                if (x >= 1) {
                    // Nearest source pixel by integer scaling: dest columns 1 to 6 take source
                    // columns 0, 0, 1, 1, 2, 2, and dest rows 0, 1, 2 take source rows 0, 0, 1.
                    const uint32_t from = source.pixel((x - 1) * 3 / 6, y * 2 / 3);
                    if ((from & colour) != key) expected = from;
                }
                ASSERT_EQ(dest.pixel(x, y), expected) << "pixel " << x << "," << y;
            }
        EXPECT_TRUE(dest.guardIntact());
    }
}

} // namespace
