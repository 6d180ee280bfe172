#include "media/canvas/pixel_format.h"

#include <cstring>

namespace {

constexpr uint32_t standardRed = 0x00FF0000;
constexpr uint32_t standardGreen = 0x0000FF00;
constexpr uint32_t standardBlue = 0x000000FF;

// Shifts left for a positive count, right (logical) for a negative one.
uint32_t shiftBy(uint32_t value, int count) {
    if (count >= 32 || count <= -32) return 0;
    return count >= 0 ? value << count : value >> -count;
}

int lowestBit(uint32_t mask) {
    int bit = 0;
    while (bit < 32 && !(mask & (1u << bit))) ++bit;
    return bit;
}

int runLength(uint32_t mask, int from) {
    int bits = 0;
    while (from + bits < 32 && (mask & (1u << (from + bits)))) ++bits;
    return bits;
}

// Pixels are stored little-endian in the low bytes of the value.
template <int Bytes> void store(void* address, uint32_t value) {
    std::memcpy(address, &value, Bytes);
}

template <int Bytes> uint32_t load(const void* address) {
    uint32_t value = 0;
    std::memcpy(&value, address, Bytes);
    return value;
}

// Moves bit `from` of a value onto bit `to`.
constexpr uint32_t moveBits(uint32_t value, int from, int to) {
    return to >= from ? value << (to - from) : value >> (from - to);
}

constexpr int topBit(uint32_t mask) {
    int top = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit)) top = bit;
    return top;
}

// The conversions of a format whose masks are known when the engine is built: the top bit
// of each ARGB byte (bit 31, 23, 15 or 7) lands on the top bit of the channel's field and
// back, so each channel is one constant shift and one AND.
template <const SurfaceFormat& Format> struct FixedLayout {
    template <uint32_t Mask, int ByteTop> static constexpr uint32_t encodeChannel(uint32_t argb) {
        if constexpr (Mask == 0)
            return 0;
        else
            return moveBits(argb, ByteTop, topBit(Mask)) & Mask;
    }
    template <uint32_t Mask, int ByteTop> static constexpr uint32_t decodeChannel(uint32_t pixel) {
        if constexpr (Mask == 0)
            return 0;
        else
            return moveBits(pixel & Mask, topBit(Mask), ByteTop);
    }
    static constexpr uint32_t fill =
        (Format.alphaMask ? 0 : 0xFF000000) | (Format.redMask ? 0 : 0x00FF0000) |
        (Format.greenMask ? 0 : 0x0000FF00) | (Format.blueMask ? 0 : 0x000000FF);

    static uint32_t encode(const gxPixelFormat&, uint32_t argb) {
        return encodeChannel<Format.alphaMask, 31>(argb) | encodeChannel<Format.redMask, 23>(argb) |
               encodeChannel<Format.greenMask, 15>(argb) | encodeChannel<Format.blueMask, 7>(argb);
    }
    static uint32_t decode(const gxPixelFormat&, uint32_t pixel) {
        return decodeChannel<Format.alphaMask, 31>(pixel) |
               decodeChannel<Format.redMask, 23>(pixel) |
               decodeChannel<Format.greenMask, 15>(pixel) |
               decodeChannel<Format.blueMask, 7>(pixel) | fill;
    }
};

// Formats known only at run time.
uint32_t encodeUnchanged(const gxPixelFormat&, uint32_t argb) { return argb; }
// The X byte of a 32-bit format without alpha is written as 0.
uint32_t encodeWithoutX(const gxPixelFormat&, uint32_t argb) { return argb & 0x00FFFFFF; }
// For the contiguous channel fields of real formats, placing each ARGB byte's top bit on
// its field's top bit is exactly toPixel.
uint32_t encodeByMasks(const gxPixelFormat& format, uint32_t argb) { return format.toPixel(argb); }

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

template <Encoder Encode, int Bytes>
void plotRowWith(const gxPixelFormat& format, void* row, const uint32_t* argb, int count) {
    uint8_t* at = static_cast<uint8_t*>(row);
    for (int i = 0; i < count; ++i, at += Bytes) store<Bytes>(at, Encode(format, argb[i]));
}

template <Decoder Decode, int Bytes>
void pointRowWith(const gxPixelFormat& format, const void* row, uint32_t* argb, int count) {
    const uint8_t* at = static_cast<const uint8_t*>(row);
    for (int i = 0; i < count; ++i, at += Bytes) argb[i] = Decode(format, load<Bytes>(at));
}

struct Converters {
    gxPixelFormat::PlotRoutine plot;
    gxPixelFormat::PointRoutine point;
    gxPixelFormat::PlotRowRoutine plotRow;
    gxPixelFormat::PointRowRoutine pointRow;
};

template <Encoder Encode, Decoder Decode, int Bytes>
constexpr Converters convertersWith{plotWith<Encode, Bytes>, pointWith<Decode, Bytes>,
                                    plotRowWith<Encode, Bytes>, pointRowWith<Decode, Bytes>};

template <Encoder Encode, Decoder Decode> const Converters& convertersFor(int depth) {
    switch (depth) {
    case 16: return convertersWith<Encode, Decode, 2>;
    case 24: return convertersWith<Encode, Decode, 3>;
    case 32: return convertersWith<Encode, Decode, 4>;
    default: return convertersWith<Encode, Decode, 1>;
    }
}

template <const SurfaceFormat& Format> constexpr Converters fixedConverters =
    convertersWith<FixedLayout<Format>::encode, FixedLayout<Format>::decode, Format.depth / 8>;

struct NamedFormat {
    const SurfaceFormat& format;
    const Converters& converters;
};

// The formats that displays and textures use get converters of their own.
const NamedFormat namedFormats[] = {
    {surface_formats::a8r8g8b8, fixedConverters<surface_formats::a8r8g8b8>},
    {surface_formats::x8r8g8b8, fixedConverters<surface_formats::x8r8g8b8>},
    {surface_formats::r8g8b8, fixedConverters<surface_formats::r8g8b8>},
    {surface_formats::r5g6b5, fixedConverters<surface_formats::r5g6b5>},
    {surface_formats::x1r5g5b5, fixedConverters<surface_formats::x1r5g5b5>},
    {surface_formats::a1r5g5b5, fixedConverters<surface_formats::a1r5g5b5>},
    {surface_formats::a4r4g4b4, fixedConverters<surface_formats::a4r4g4b4>},
};

const Converters& convertersOf(const SurfaceFormat& format) {
    for (const NamedFormat& named : namedFormats)
        if (named.format == format) return named.converters;
    const bool standardColours = format.redMask == standardRed &&
                                 format.greenMask == standardGreen &&
                                 format.blueMask == standardBlue;
    if (!standardColours) return convertersFor<encodeByMasks, decodeByMasks>(format.depth);
    if (!format.alphaMask && format.depth > 24)
        return convertersFor<encodeWithoutX, decodeUnchanged>(format.depth);
    const bool keepAlpha = format.alphaMask == 0xFF000000 || format.alphaMask == 0;
    return keepAlpha ? convertersFor<encodeUnchanged, decodeUnchanged>(format.depth)
                     : convertersFor<encodeUnchanged, decodeByMasks>(format.depth);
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

    fill = (alphaMask ? 0 : 0xFF000000) | (redMask ? 0 : 0x00FF0000) |
           (greenMask ? 0 : 0x0000FF00) | (blueMask ? 0 : 0x000000FF);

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

    const Converters& converters = convertersOf(format);
    plot_ = converters.plot;
    point_ = converters.point;
    plotRow_ = converters.plotRow;
    pointRow_ = converters.pointRow;
}

uint32_t gxPixelFormat::toPixel(uint32_t argb) const {
    auto channel = [argb](const ChannelShifts& shifts, uint32_t mask) {
        return shiftBy(shiftBy(argb, -shifts.down), shifts.up) & mask;
    };
    return channel(alpha_, alphaMask) | channel(red_, redMask) | channel(green_, greenMask) |
           channel(blue_, blueMask);
}

uint32_t gxPixelFormat::toArgb(uint32_t pixel) const {
    auto channel = [pixel](const ChannelShifts& shifts, uint32_t mask) {
        return shiftBy(shiftBy(pixel & mask, -shifts.up), shifts.down);
    };
    return channel(alpha_, alphaMask) | channel(red_, redMask) | channel(green_, greenMask) |
           channel(blue_, blueMask) | fill;
}
