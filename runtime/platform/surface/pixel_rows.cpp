#include "platform/surface/pixel_rows.h"

#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Pixels through pointers that may alias the surface's bytes and need no alignment.
using Unaligned16 = uint16_t __attribute__((may_alias, aligned(1)));
using Unaligned32 = uint32_t __attribute__((may_alias, aligned(1)));

template <int Bytes> struct Pixel;

template <> struct Pixel<1> {
    static uint32_t load(const uint8_t* at) { return *at; }
    static void store(uint8_t* at, uint32_t value) { *at = static_cast<uint8_t>(value); }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi8(a, b); }
    static uint32_t word(uint32_t value) { return (value & 0xFF) * 0x01010101u; }
};

template <> struct Pixel<2> {
    static uint32_t load(const uint8_t* at) { return *reinterpret_cast<const Unaligned16*>(at); }
    static void store(uint8_t* at, uint32_t value) {
        *reinterpret_cast<Unaligned16*>(at) = static_cast<uint16_t>(value);
    }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi16(a, b); }
    static uint32_t word(uint32_t value) { return (value & 0xFFFF) * 0x00010001u; }
};

// 3-byte pixels line up with 16-byte vectors only every 48 bytes: keyed copies take them
// one by one.
template <> struct Pixel<3> {
    static uint32_t load(const uint8_t* at) {
        return *reinterpret_cast<const Unaligned16*>(at) | uint32_t(at[2]) << 16;
    }
    static void store(uint8_t* at, uint32_t value) {
        *reinterpret_cast<Unaligned16*>(at) = static_cast<uint16_t>(value);
        at[2] = static_cast<uint8_t>(value >> 16);
    }
};

template <> struct Pixel<4> {
    static uint32_t load(const uint8_t* at) { return *reinterpret_cast<const Unaligned32*>(at); }
    static void store(uint8_t* at, uint32_t value) { *reinterpret_cast<Unaligned32*>(at) = value; }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi32(a, b); }
    static uint32_t word(uint32_t value) { return value; }
};

// A pixel's bytes as stored, without the bits above them.
template <int Bytes> constexpr uint32_t valueMask = Bytes == 4 ? ~0u : (1u << (8 * Bytes)) - 1;

// In two 8-byte halves: natively that costs what one 16-byte load costs, while qemu-i386
// takes three to four times as long over a 16-byte load as over its two halves.
__m128i loadVector(const uint8_t* at) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(at + 8)));
}
void storeVector(uint8_t* at, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

// Pixels of 1, 2 and 4 bytes repeat every 16 bytes: after the pixels up to a 16-byte
// boundary, the row is written 128 bytes at a stroke (under emulation the loop's own
// steps cost as much as a store, so fewer turns count). 48 bytes hold a whole number of
// 3-byte pixels: those rows are written as repeats of three vectors.
template <int Bytes> void fill(uint8_t* row, uint32_t pixel, int count) {
    uint8_t* at = row;
    uint8_t* const end = row + count * Bytes;
    if constexpr (Bytes == 3) {
        constexpr int period = 48;
        alignas(16) uint8_t pattern[period];
        for (int i = 0; i < period; i += Bytes) Pixel<Bytes>::store(pattern + i, pixel);
        const __m128i first = loadVector(pattern);
        const __m128i second = loadVector(pattern + 16);
        const __m128i third = loadVector(pattern + 32);
        for (uint8_t* strokes = row + (count * Bytes / period) * period; at < strokes;
             at += period) {
            storeVector(at, first);
            storeVector(at + 16, second);
            storeVector(at + 32, third);
        }
    } else {
        const __m128i value = _mm_set1_epi32(static_cast<int>(Pixel<Bytes>::word(pixel)));
        // Pixels that straddle no 16-byte boundary can be written up to one.
        if (end - at >= 128 && reinterpret_cast<uintptr_t>(at) % Bytes == 0) {
            for (; reinterpret_cast<uintptr_t>(at) & 15; at += Bytes)
                Pixel<Bytes>::store(at, pixel);
            for (; end - at >= 128; at += 128) {
                auto* strokes = reinterpret_cast<__m128i*>(at);
                _mm_store_si128(strokes, value);
                _mm_store_si128(strokes + 1, value);
                _mm_store_si128(strokes + 2, value);
                _mm_store_si128(strokes + 3, value);
                _mm_store_si128(strokes + 4, value);
                _mm_store_si128(strokes + 5, value);
                _mm_store_si128(strokes + 6, value);
                _mm_store_si128(strokes + 7, value);
            }
        }
        for (; end - at >= 16; at += 16) storeVector(at, value);
    }
    for (; at < end; at += Bytes) Pixel<Bytes>::store(at, pixel);
}

// A block whose rows follow each other without a gap is filled as one long row.
template <int Bytes>
void fillBlock(uint8_t* corner, int pitch, int width, int height, uint32_t pixel) {
    if (pitch == width * Bytes) {
        fill<Bytes>(corner, pixel, width * height);
        return;
    }
    for (int y = 0; y < height; ++y, corner += pitch) fill<Bytes>(corner, pixel, width);
}

// Calls row(to, from, width) for each row of the copy.
template <typename Row> void eachRow(const BlockCopy& copy, Row row) {
    uint8_t* to = copy.to;
    const uint8_t* from = copy.from;
    for (int y = 0; y < copy.height; ++y, to += copy.toPitch, from += copy.fromPitch)
        row(to, from, copy.width);
}

template <int Bytes> void copyBlock(const BlockCopy& copy) {
    eachRow(copy, [](uint8_t* to, const uint8_t* from, int count) {
        copyBytes(to, from, count * Bytes);
    });
}

bool keyed(uint32_t value, PixelKey key) { return (value & key.bits) == key.value; }

template <int Bytes>
void copyKeyedPixels(uint8_t* to, const uint8_t* from, PixelKey key, int count) {
    for (int i = 0; i < count; ++i, to += Bytes, from += Bytes) {
        const uint32_t value = Pixel<Bytes>::load(from);
        if (!keyed(value, key)) Pixel<Bytes>::store(to, value);
    }
}

// Sixteen bytes at a stroke: where a source pixel is keyed the destination's own pixel is
// written back, so every byte is written without a branch per pixel. A key with bits
// outside the compared bits or the pixel's bytes keys no pixel: such rows are copied
// pixel by pixel.
template <int Bytes> void copyKeyedVector(const BlockCopy& copy, PixelKey key) {
    alignas(16) uint8_t keys[16], bits[16];
    for (int at = 0; at < 16; at += Bytes) {
        Pixel<Bytes>::store(keys + at, key.value);
        Pixel<Bytes>::store(bits + at, key.bits);
    }
    const __m128i keyVector = loadVector(keys);
    const __m128i bitsVector = loadVector(bits);
    const bool keyFits = (key.value & key.bits & valueMask<Bytes>) == key.value;
    constexpr int perVector = 16 / Bytes;
    eachRow(copy, [&](uint8_t* to, const uint8_t* from, int count) {
        for (; keyFits && count >= perVector; count -= perVector, to += 16, from += 16) {
            const __m128i source = loadVector(from);
            const __m128i keyed = Pixel<Bytes>::equal(_mm_and_si128(source, bitsVector), keyVector);
            const __m128i kept = _mm_and_si128(keyed, loadVector(to));
            storeVector(to, _mm_or_si128(kept, _mm_andnot_si128(keyed, source)));
        }
        copyKeyedPixels<Bytes>(to, from, key, count);
    });
}

// 16-bit pixels two at a load: keyed and unkeyed pixels come in runs, so most pairs are
// wholly one or the other and cost one test and at most one store.
void copyKeyedPairs(uint8_t*& to, const uint8_t*& from, PixelKey key, int& count) {
    if ((key.value & key.bits & 0xFFFF) != key.value) return;
    const uint32_t keys = key.value * 0x00010001u;
    const uint32_t bits = (key.bits & 0xFFFF) * 0x00010001u;
    for (; count >= 2; count -= 2, to += 4, from += 4) {
        const uint32_t pair = Pixel<4>::load(from);
        const uint32_t differs = (pair ^ keys) & bits;
        if (differs == 0) continue;
        if ((differs & 0xFFFF) && (differs >> 16))
            Pixel<4>::store(to, pair);
        else if (differs & 0xFFFF)
            Pixel<2>::store(to, pair);
        else
            Pixel<2>::store(to + 2, pair >> 16);
    }
}

// Eight pixels a turn of the loop, each with its own test.
template <int Bytes> void copyKeyedScalar(const BlockCopy& copy, PixelKey key) {
    eachRow(copy, [key](uint8_t* to, const uint8_t* from, int count) {
        if constexpr (Bytes == 2) copyKeyedPairs(to, from, key, count);
        for (; count >= 8; count -= 8, to += 8 * Bytes, from += 8 * Bytes) {
            for (int i = 0; i < 8 * Bytes; i += Bytes) {
                const uint32_t value = Pixel<Bytes>::load(from + i);
                if (!keyed(value, key)) Pixel<Bytes>::store(to + i, value);
            }
        }
        copyKeyedPixels<Bytes>(to, from, key, count);
    });
}

template <int Bytes> int keyedRuns(const uint8_t* row, PixelKey key, int count, RowRun* runs) {
    int found = 0;
    for (int x = 0; x < count;) {
        while (x < count && keyed(Pixel<Bytes>::load(row + x * Bytes), key)) ++x;
        const int first = x;
        while (x < count && !keyed(Pixel<Bytes>::load(row + x * Bytes), key)) ++x;
        if (x > first)
            runs[found++] = {static_cast<uint16_t>(first), static_cast<uint16_t>(x - first)};
    }
    return found;
}

// Four pixels a turn: a stretch picks a column for every pixel of the screen, and under
// emulation the loop's own steps cost as much as the pixel they move.
template <int Bytes>
void copyPicked(uint8_t* to, const uint8_t* from, const int* columns, int count) {
    int i = 0;
    for (; count - i >= 4; i += 4, to += 4 * Bytes) {
        const uint32_t a = Pixel<Bytes>::load(from + columns[i] * Bytes);
        const uint32_t b = Pixel<Bytes>::load(from + columns[i + 1] * Bytes);
        const uint32_t c = Pixel<Bytes>::load(from + columns[i + 2] * Bytes);
        const uint32_t d = Pixel<Bytes>::load(from + columns[i + 3] * Bytes);
        Pixel<Bytes>::store(to, a);
        Pixel<Bytes>::store(to + Bytes, b);
        Pixel<Bytes>::store(to + 2 * Bytes, c);
        Pixel<Bytes>::store(to + 3 * Bytes, d);
    }
    for (; i < count; ++i, to += Bytes)
        Pixel<Bytes>::store(to, Pixel<Bytes>::load(from + columns[i] * Bytes));
}

template <int Bytes> void copyPickedKeyed(uint8_t* to, const uint8_t* from, const int* columns,
                                          PixelKey key, int count) {
    for (int i = 0; i < count; ++i, to += Bytes) {
        const uint32_t value = Pixel<Bytes>::load(from + columns[i] * Bytes);
        if (!keyed(value, key)) Pixel<Bytes>::store(to, value);
    }
}

template <int Bytes, PixelRowForm Form> constexpr auto keyedCopy() {
    if constexpr (Form == PixelRowForm::vector && Bytes != 3)
        return copyKeyedVector<Bytes>;
    else
        return copyKeyedScalar<Bytes>;
}

template <int Bytes, PixelRowForm Form> constexpr PixelRowOps opsFor{
    fill<Bytes>,      fillBlock<Bytes>,  copyBlock<Bytes>,      keyedCopy<Bytes, Form>(),
    keyedRuns<Bytes>, copyPicked<Bytes>, copyPickedKeyed<Bytes>};

template <PixelRowForm Form> const PixelRowOps* opsOfForm(int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return &opsFor<1, Form>;
    case 2: return &opsFor<2, Form>;
    case 3: return &opsFor<3, Form>;
    case 4: return &opsFor<4, Form>;
    default: return nullptr;
    }
}

// Masked 64 x 64 images (a pixel in three keyed, in runs, by their colour bits as a
// display's format keys them) drawn over a buffer: the work that the forms differ in. The
// forms take turns and each keeps its best time, so that a burst of load from other
// processes slows a turn of each rather than all turns of one; a first untimed turn leaves
// out what an emulator spends translating the code.
template <int Bytes> PixelRowForm fasterForm() {
    constexpr int side = 64, pitch = side * Bytes, images = 8, turns = 5;
    const PixelKey key{0, valueMask<Bytes> & 0x00FFFFFF};
    std::vector<uint8_t> image(pitch * side), buffer(pitch * side);
    for (int i = 0; i < side * side; ++i)
        Pixel<Bytes>::store(&image[i * Bytes], (i / 5) % 3 ? 0x51 + i : key.value);
    const BlockCopy copy{buffer.data(), pitch, image.data(), pitch, side, side};
    const PixelRowForm forms[] = {PixelRowForm::vector, PixelRowForm::scalar};
    std::chrono::nanoseconds best[] = {std::chrono::nanoseconds::max(),
                                       std::chrono::nanoseconds::max()};
    for (int turn = -1; turn < turns; ++turn)
        for (int f = 0; f < 2; ++f) {
            const auto copyKeyed = pixelRowOps(Bytes, forms[f])->copyKeyedBlock;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < images; ++i) copyKeyed(copy, key);
            const auto time = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now() - start);
            if (turn >= 0) best[f] = std::min(best[f], time);
        }
    return best[0] <= best[1] ? forms[0] : forms[1];
}

} // namespace

// Whole vectors, and for what is left one more that ends where the row ends, overlapping
// bytes already written; shorter rows in two moves of 8 or 4 bytes that overlap alike. The
// runs of a keyed copy are often short, and a move costs less than a turn of a loop.
void copyBytes(uint8_t* to, const uint8_t* from, int count) {
    if (count >= 16) {
        int i = 0;
        for (; count - i >= 64; i += 64) {
            const __m128i a = loadVector(from + i), b = loadVector(from + i + 16);
            const __m128i c = loadVector(from + i + 32), d = loadVector(from + i + 48);
            storeVector(to + i, a);
            storeVector(to + i + 16, b);
            storeVector(to + i + 32, c);
            storeVector(to + i + 48, d);
        }
        for (; count - i > 16; i += 16) storeVector(to + i, loadVector(from + i));
        storeVector(to + count - 16, loadVector(from + count - 16));
    } else if (count >= 8) {
        const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + count - 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), head);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + count - 8), tail);
    } else if (count >= 4) {
        const uint32_t head = Pixel<4>::load(from), tail = Pixel<4>::load(from + count - 4);
        Pixel<4>::store(to, head);
        Pixel<4>::store(to + count - 4, tail);
    } else {
        for (int i = 0; i < count; ++i) to[i] = from[i];
    }
}

const PixelRowOps* pixelRowOps(int bytesPerPixel) {
    static const PixelRowForm form = fasterForm<4>();
    return pixelRowOps(bytesPerPixel, form);
}

const PixelRowOps* pixelRowOps(int bytesPerPixel, PixelRowForm form) {
    return form == PixelRowForm::vector ? opsOfForm<PixelRowForm::vector>(bytesPerPixel)
                                        : opsOfForm<PixelRowForm::scalar>(bytesPerPixel);
}
