#include "platform/surface/pixel_rows.h"

#include <emmintrin.h>

namespace {

// Pixels through pointers that may alias the surface's bytes and need no alignment.
using Unaligned16 = uint16_t __attribute__((may_alias, aligned(1)));
using Unaligned32 = uint32_t __attribute__((may_alias, aligned(1)));

template <int Bytes> struct Pixel;

template <> struct Pixel<1> {
    static uint32_t load(const uint8_t* at) { return *at; }
    static void store(uint8_t* at, uint32_t value) { *at = static_cast<uint8_t>(value); }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi8(a, b); }
};

template <> struct Pixel<2> {
    static uint32_t load(const uint8_t* at) { return *reinterpret_cast<const Unaligned16*>(at); }
    static void store(uint8_t* at, uint32_t value) {
        *reinterpret_cast<Unaligned16*>(at) = static_cast<uint16_t>(value);
    }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi16(a, b); }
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
};

// A pixel's bytes as stored, without the bits above them.
template <int Bytes> constexpr uint32_t valueMask = Bytes == 4 ? ~0u : (1u << (8 * Bytes)) - 1;

__m128i loadVector(const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
void storeVector(uint8_t* at, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

// 48 bytes hold a whole number of pixels of every size: the row is written as repeats of
// three vectors that hold the pixel over and over.
template <int Bytes> void fill(uint8_t* row, uint32_t pixel, int count) {
    constexpr int period = 48;
    alignas(16) uint8_t pattern[period];
    for (int at = 0; at < period; at += Bytes) Pixel<Bytes>::store(pattern + at, pixel);
    const __m128i first = loadVector(pattern);
    const __m128i second = loadVector(pattern + 16);
    const __m128i third = loadVector(pattern + 32);
    uint8_t* at = row;
    for (uint8_t* end = row + (count * Bytes / period) * period; at < end; at += period) {
        storeVector(at, first);
        storeVector(at + 16, second);
        storeVector(at + 32, third);
    }
    for (uint8_t* end = row + count * Bytes; at < end; at += Bytes) Pixel<Bytes>::store(at, pixel);
}

template <int Bytes> void copyKeyedTail(uint8_t* to, const uint8_t* from, uint32_t key, int count) {
    for (int i = 0; i < count; ++i, to += Bytes, from += Bytes) {
        const uint32_t value = Pixel<Bytes>::load(from);
        if (value != key) Pixel<Bytes>::store(to, value);
    }
}

// Sixteen bytes at a time: where a source pixel equals the key the destination's own
// pixel is written back, so every byte is written without a branch per pixel. A key with
// bits above the pixel's bytes equals no pixel: the tail copies such rows whole.
template <int Bytes> void copyKeyed(uint8_t* to, const uint8_t* from, uint32_t key, int count) {
    if constexpr (Bytes != 3) {
        constexpr int perVector = 16 / Bytes;
        alignas(16) uint8_t keys[16];
        for (int at = 0; at < 16; at += Bytes) Pixel<Bytes>::store(keys + at, key);
        const __m128i keyVector = loadVector(keys);
        const bool keyFits = (key & valueMask<Bytes>) == key;
        for (; keyFits && count >= perVector; count -= perVector, to += 16, from += 16) {
            const __m128i source = loadVector(from);
            const __m128i keyed = Pixel<Bytes>::equal(source, keyVector);
            const __m128i kept = _mm_and_si128(keyed, loadVector(to));
            storeVector(to, _mm_or_si128(kept, _mm_andnot_si128(keyed, source)));
        }
    }
    copyKeyedTail<Bytes>(to, from, key, count);
}

template <int Bytes>
void copyPicked(uint8_t* to, const uint8_t* from, const int* columns, int count) {
    for (int i = 0; i < count; ++i, to += Bytes)
        Pixel<Bytes>::store(to, Pixel<Bytes>::load(from + columns[i] * Bytes));
}

template <int Bytes> void copyPickedKeyed(uint8_t* to, const uint8_t* from, const int* columns,
                                          uint32_t key, int count) {
    for (int i = 0; i < count; ++i, to += Bytes) {
        const uint32_t value = Pixel<Bytes>::load(from + columns[i] * Bytes);
        if (value != key) Pixel<Bytes>::store(to, value);
    }
}

template <int Bytes> constexpr PixelRowOps opsFor{fill<Bytes>, copyKeyed<Bytes>, copyPicked<Bytes>,
                                                  copyPickedKeyed<Bytes>};

} // namespace

const PixelRowOps* pixelRowOps(int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return &opsFor<1>;
    case 2: return &opsFor<2>;
    case 3: return &opsFor<3>;
    case 4: return &opsFor<4>;
    default: return nullptr;
    }
}
