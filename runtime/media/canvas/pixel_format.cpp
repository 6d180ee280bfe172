/*
 * Converts between ARGB colours and the pixels of one surface format. setFormat derives the masks,
 * the fill bits and per-channel shifts, then picks the plot and point routines. These are template
 * instances that pair an encoder or decoder with a pixel size in bytes. Standard 8-bit red, green
 * and blue layouts pass values through almost unchanged. Other layouts go through toPixel and
 * toArgb, which move each channel byte to and from its mask field using the shifts.
 */
#include "media/canvas/pixel_format.h"

#include <cstring>

namespace {

constexpr uint32_t standardRed = 0x00FF0000;
constexpr uint32_t standardGreen = 0x0000FF00;
constexpr uint32_t standardBlue = 0x000000FF;

// Shifts left for a positive count, right (logical) for a negative one.
uint32_t shiftBy(uint32_t value, int count) {
    // Shifting a uint32_t by 32 or more is undefined in C++, so 0 is returned, the same as
    // shifting every bit out.
    if (count >= 32 || count <= -32) return 0;
    return count >= 0 ? value << count : value >> -count;
}

// Gives 32 for a zero mask; setFormat calls it only with a nonzero mask.
int lowestBit(uint32_t mask) {
    int bit = 0;
    while (bit < 32 && !(mask & (1u << bit))) ++bit;
    return bit;
}

// Counts the set bits running up from bit from; mask 0x07E0 from bit 5 gives 6.
int runLength(uint32_t mask, int from) {
    int bits = 0;
    while (from + bits < 32 && (mask & (1u << (from + bits)))) ++bits;
    return bits;
}

// Pixels are stored little-endian in the low bytes of the value.
template <int Bytes> void store(void* address, uint32_t value) {
    // memcpy has no alignment requirement, so odd addresses such as 3-byte pixels work.
    std::memcpy(address, &value, Bytes);
}

template <int Bytes> uint32_t load(const void* address) {
    uint32_t value = 0;
    std::memcpy(&value, address, Bytes);
    return value;
}

uint32_t encodeUnchanged(const gxPixelFormat&, uint32_t argb) { return argb; }
// The X byte of a 32-bit format without alpha is written as 0.
uint32_t encodeWithoutX(const gxPixelFormat&, uint32_t argb) { return argb & 0x00FFFFFF; }
// For the contiguous channel fields of real formats, placing each ARGB byte's top bit on
// its field's top bit is exactly toPixel.
uint32_t encodeByMasks(const gxPixelFormat& format, uint32_t argb) { return format.toPixel(argb); }

// Chosen only for standard colour masks; fill sets alpha when the format has none, so x8r8g8b8
// 0x00123456 reads as 0xFF123456.
uint32_t decodeUnchanged(const gxPixelFormat& format, uint32_t value) {
    return value | format.fill;
}
uint32_t decodeByMasks(const gxPixelFormat& format, uint32_t value) { return format.toArgb(value); }

using Encoder = uint32_t (*)(const gxPixelFormat&, uint32_t);
using Decoder = uint32_t (*)(const gxPixelFormat&, uint32_t);

template <Encoder Encode, int Bytes>
void plotWith(const gxPixelFormat& format, void* address, uint32_t argb) {
    store<Bytes>(address, Encode(format, argb));
}

template <Decoder Decode, int Bytes>
uint32_t pointWith(const gxPixelFormat& format, const void* address) {
    return Decode(format, load<Bytes>(address));
}

// Any depth other than 16, 24 or 32 is treated as one byte per pixel.
template <Encoder Encode> gxPixelFormat::PlotRoutine plotFor(int depth) {
    switch (depth) {
    case 16: return plotWith<Encode, 2>;
    case 24: return plotWith<Encode, 3>;
    case 32: return plotWith<Encode, 4>;
    default: return plotWith<Encode, 1>;
    }
}

template <Decoder Decode> gxPixelFormat::PointRoutine pointFor(int depth) {
    switch (depth) {
    case 16: return pointWith<Decode, 2>;
    case 24: return pointWith<Decode, 3>;
    case 32: return pointWith<Decode, 4>;
    default: return pointWith<Decode, 1>;
    }
}

} // namespace

void gxPixelFormat::setFormat(const SurfaceFormat& format) {
    format_ = format;
    depth = format.depth;
    bytesPerPixel = depth / 8;
    alphaMask = format.alphaMask;
    redMask = format.redMask;
    greenMask = format.greenMask;
    blueMask = format.blueMask;

    // r5g6b5 lacks only alpha, so fill is 0xFF000000.
    fill = (alphaMask ? 0 : 0xFF000000) | (redMask ? 0 : 0x00FF0000) |
           (greenMask ? 0 : 0x0000FF00) | (blueMask ? 0 : 0x000000FF);

    // up is the field's lowest bit, and down is byteTop minus the field's width, where byteTop is
    // the bit just above the channel's ARGB byte. For red 0xF800: up = 11 and down = 24 - 5 = 19.
    auto shiftsOf = [](uint32_t mask, int byteTop) {
        ChannelShifts shifts;
        if (mask) {
            shifts.up = lowestBit(mask);
            shifts.down = byteTop - runLength(mask, shifts.up);
        }
        return shifts;
    };
    alpha_ = shiftsOf(alphaMask, 32);
    red_ = shiftsOf(redMask, 24);
    green_ = shiftsOf(greenMask, 16);
    blue_ = shiftsOf(blueMask, 8);

    const bool standardColours =
        redMask == standardRed && greenMask == standardGreen && blueMask == standardBlue;
    // A 32-bit format without alpha stores the colour with a zeroed top byte. A 24-bit format
    // stores only the low three bytes, so alpha is dropped either way.
    if (!standardColours)
        plot_ = plotFor<encodeByMasks>(depth);
    else if (!alphaMask && depth > 24)
        plot_ = plotFor<encodeWithoutX>(depth);
    else
        plot_ = plotFor<encodeUnchanged>(depth);

    // Pass-through reading also needs alpha to be absent or exactly the top byte; anything else
    // decodes by masks.
    if (standardColours && (alphaMask == 0 || alphaMask == 0xFF000000))
        point_ = pointFor<decodeUnchanged>(depth);
    else
        point_ = pointFor<decodeByMasks>(depth);
}

uint32_t gxPixelFormat::toPixel(uint32_t argb) const {
    auto channel = [argb](const ChannelShifts& shifts, uint32_t mask) {
        // The mask removes the bits of other channels that the shifts leave inside the field.
        return shiftBy(shiftBy(argb, -shifts.down), shifts.up) & mask;
    };
    return channel(alpha_, alphaMask) | channel(red_, redMask) | channel(green_, greenMask) |
           channel(blue_, blueMask);
}

uint32_t gxPixelFormat::toArgb(uint32_t pixel) const {
    auto channel = [pixel](const ChannelShifts& shifts, uint32_t mask) {
        // The field's bits land at the top of their byte, and the bits below stay zero: a 5-bit
        // red of 31 reads back as 0xF8.
        return shiftBy(shiftBy(pixel & mask, -shifts.up), shifts.down);
    };
    return channel(alpha_, alphaMask) | channel(red_, redMask) | channel(green_, greenMask) |
           channel(blue_, blueMask) | fill;
}
