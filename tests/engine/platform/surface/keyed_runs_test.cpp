// A sprite drawn again and again is copied by the runs of its unkeyed pixels, found once
// and kept while its pixels and the key stay the same. Every case here copies the same
// source several times, changes it in one of the ways its pixels can change, and copies
// it again: each copy must match a plain model of the keyed copy.
#include "platform/surface/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

namespace formats = surface_formats;

const SurfaceFormat everySize[] = {
    {8, 0, 0xE0, 0x1C, 0x03}, formats::r5g6b5, formats::r8g8b8, formats::x8r8g8b8};

constexpr int sourceWidth = 100, sourceHeight = 12;
constexpr int destWidth = 140, destHeight = 20;

uint32_t storedBits(uint32_t value, int bytes) {
    return bytes == 4 ? value : value & ((1u << (8 * bytes)) - 1);
}

// A surface beside a model of its raw pixels, row by row.
struct Modelled {
    Modelled(int width, int height, const SurfaceFormat& format)
        : surface(PixelSurface::create({width, height, format, 0})), bytes(format.bytesPerPixel()),
          model(static_cast<size_t>(width) * height, 0) {}

    int width() const { return surface->width(); }
    uint32_t& at(int x, int y) { return model[y * width() + x]; }
    // Writes the pixel through a lock, as a program's pixel commands do.
    void write(int x, int y, uint32_t value) {
        LockedBits bits;
        ASSERT_TRUE(surface->lock(bits));
        writeLocked(bits, x, y, value);
        surface->unlock();
    }
    void writeLocked(const LockedBits& bits, int x, int y, uint32_t value) {
        value = storedBits(value, bytes);
        std::memcpy(bits.bits + y * bits.pitch + x * bytes, &value, bytes);
        at(x, y) = value;
    }
    void expectModel(const char* when) {
        LockedBits bits;
        ASSERT_TRUE(surface->lock(bits));
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < width(); ++x) {
                uint32_t value = 0;
                std::memcpy(&value, bits.bits + y * bits.pitch + x * bytes, bytes);
                if (value != at(x, y)) {
                    surface->unlock();
                    FAIL() << when << ": pixel " << x << "," << y;
                }
            }
        surface->unlock();
    }

    std::shared_ptr<PixelSurface> surface;
    int bytes;
    std::vector<uint32_t> model;
};

// Slanted bands: runs of 14 pixels between gaps of 7, cut off at the edges, a row wholly
// unkeyed and one wholly keyed; a key of 0, which keys pixels whatever their unused byte
// holds (at 32 bits every other keyed pixel has it set, as decoders and 3D devices leave
// it).
void paintSprite(Modelled& sprite, int seed) {
    LockedBits bits;
    ASSERT_TRUE(sprite.surface->lock(bits));
    for (int y = 0; y < sourceHeight; ++y)
        for (int x = 0; x < sourceWidth; ++x) {
            const bool opaque = y == 3 || (y != 9 && (x + 3 * y) / 7 % 3 != 0);
            const uint32_t keyed = x % 2 ? 0xFF000000 : 0;
            sprite.writeLocked(bits, x, y, opaque ? 0x01020304u * (x + 3 * y + seed) | 1 : keyed);
        }
    sprite.surface->unlock();
}

// The keyed copy of the source's rectangle to (x, y) of dest, on the models: pixels whose
// colour bits equal the key are keyed.
void copyKeyed(Modelled& dest, Modelled& source, int x, int y, const SurfaceRect& from,
               uint32_t key) {
    ASSERT_TRUE(dest.surface->blit({x, y, x + from.width(), y + from.height()}, *source.surface,
                                   from, &key));
    const uint32_t colour = source.surface->format().keyBits();
    for (int row = 0; row < from.height(); ++row)
        for (int column = 0; column < from.width(); ++column) {
            const uint32_t value = source.at(from.left + column, from.top + row);
            if ((value & colour) != key) dest.at(x + column, y + row) = value;
        }
}

// Whole copies, then parts that cut runs on every side, and one too narrow for runs.
const SurfaceRect rectangles[] = {
    {0, 0, sourceWidth, sourceHeight},
    {0, 0, sourceWidth, sourceHeight},
    {0, 0, sourceWidth, sourceHeight},
    {7, 2, 71, 11},
    {0, 5, 40, 12},
    {60, 0, 100, 4},
    {33, 1, 45, 10},
};

void copyAll(Modelled& dest, Modelled& source, uint32_t key, const char* when) {
    int i = 0;
    for (const SurfaceRect& rect : rectangles) {
        copyKeyed(dest, source, i * 3 % 17, i * 5 % 7, rect, key);
        dest.expectModel(when);
        ++i;
    }
}

struct Change {
    const char* name;
    std::function<void(Modelled& source, Modelled& other, uint32_t& key)> apply;
};

const Change changes[] = {
    {"a pixel written through a lock",
     [](Modelled& source, Modelled&, uint32_t&) {
         source.write(20, 6, 0x7777);
         source.write(0, 3, 0);
     }},
    {"a fill",
     [](Modelled& source, Modelled&, uint32_t&) {
         ASSERT_TRUE(source.surface->fill({2, 1, 9, 4}, 0x4242));
         for (int y = 1; y < 4; ++y)
             for (int x = 2; x < 9; ++x) source.at(x, y) = storedBits(0x4242, source.bytes);
     }},
    {"a copy onto it",
     [](Modelled& source, Modelled& other, uint32_t&) {
         ASSERT_TRUE(
             source.surface->blit({10, 0, 30, 12}, *other.surface, {0, 0, 20, 12}, nullptr));
         for (int y = 0; y < 12; ++y)
             for (int x = 10; x < 30; ++x) source.at(x, y) = other.at(x - 10, y);
     }},
    {"a flip",
     [](Modelled& source, Modelled& other, uint32_t&) {
         ASSERT_TRUE(source.surface->flip(*other.surface));
         std::swap(source.model, other.model);
     }},
    {"another key",
     [](Modelled& source, Modelled&, uint32_t& key) {
         key = source.at(14, 1) & source.surface->format().keyBits();
     }},
};

TEST(KeyedRuns, RepeatedCopiesFollowEveryChangeOfTheSource) {
    for (const SurfaceFormat& format : everySize) {
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << format.depth << " bits, " << change.name);
            Modelled source(sourceWidth, sourceHeight, format);
            Modelled other(sourceWidth, sourceHeight, format);
            Modelled dest(destWidth, destHeight, format);
            paintSprite(source, 1);
            paintSprite(other, 50);
            for (int y = 0; y < destHeight; ++y)
                for (int x = 0; x < destWidth; ++x) dest.write(x, y, 0x00ABCDEFu ^ (x * 77 + y));
            uint32_t key = 0;
            copyAll(dest, source, key, "before");
            change.apply(source, other, key);
            copyAll(dest, source, key, "after");
        }
    }
}

// A program may keep a buffer locked and draw from it between its pixel writes.
TEST(KeyedRuns, CopiesFromALockedSourceSeeWritesMadeWhileLocked) {
    for (const SurfaceFormat& format : everySize) {
        SCOPED_TRACE(format.depth);
        Modelled source(sourceWidth, sourceHeight, format);
        Modelled dest(destWidth, destHeight, format);
        paintSprite(source, 1);
        LockedBits bits;
        ASSERT_TRUE(source.surface->lock(bits));
        for (int turn = 0; turn < 4; ++turn) {
            copyKeyed(dest, source, turn, turn, {0, 0, sourceWidth, sourceHeight}, 0);
            dest.expectModel("locked");
            source.writeLocked(bits, 20 + turn, 1, turn % 2 ? 0 : 0x3535);
        }
        source.surface->unlock();
    }
}

// The owner of wrapped pixels writes them without telling the surface.
TEST(KeyedRuns, CopiesFromWrappedPixelsSeeEveryWrite) {
    std::vector<uint32_t> pixels(sourceWidth * sourceHeight, 0x123456);
    auto source = PixelSurface::wrap(sourceWidth, sourceHeight, sourceWidth * 4, formats::x8r8g8b8,
                                     pixels.data());
    Modelled dest(destWidth, destHeight, formats::x8r8g8b8);
    const uint32_t key = 0;
    for (int turn = 0; turn < 4; ++turn) {
        pixels[turn] = turn % 2 ? 0 : 0x654321;
        ASSERT_TRUE(
            dest.surface->blit({0, 0, sourceWidth, sourceHeight}, *source, source->bounds(), &key));
        for (int y = 0; y < sourceHeight; ++y)
            for (int x = 0; x < sourceWidth; ++x)
                if (pixels[y * sourceWidth + x] != key) dest.at(x, y) = pixels[y * sourceWidth + x];
        dest.expectModel("wrapped");
    }
}

// Every other pixel keyed: runs too short to pay are not kept, and the copies still match.
TEST(KeyedRuns, ASourceOfShortRunsIsCopiedPixelByPixel) {
    for (const SurfaceFormat& format : everySize) {
        SCOPED_TRACE(format.depth);
        Modelled source(sourceWidth, sourceHeight, format);
        Modelled dest(destWidth, destHeight, format);
        for (int y = 0; y < sourceHeight; ++y)
            for (int x = 0; x < sourceWidth; ++x) source.write(x, y, (x + y) % 2 ? 0x2468 : 0);
        copyAll(dest, source, 0, "short runs");
    }
}

} // namespace
