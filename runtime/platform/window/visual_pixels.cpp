/*
 * Converts pixels of a surface's format into a window visual's through per-channel tables built
 * once in the constructor. Each table is indexed by a channel's field value. In true colour an
 * entry is already scaled and shifted into the visual's mask, so the three entries add up to the
 * output pixel. For a colour cube an entry is a level times a stride, and the sum indexes cells_.
 * The constructor picks the translateRow instance for the byte sizes, and translate applies it to
 * each row.
 */
#include "platform/window/visual_pixels.h"

#include <cstring>

namespace {

// Shift of the lowest set bit, 0 for an empty mask: 0xF800 gives 11.
int lowestBit(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The value of a field of fromMax steps as the nearest of a field of toMax steps.
uint32_t rescaled(uint32_t value, uint32_t fromMax, uint32_t toMax) {
    // Rounds to nearest: 16 of 31 steps into 255 gives (4080 + 15) / 31 = 132; an empty field
    // gives 0 rather than dividing by zero.
    return fromMax ? static_cast<uint32_t>((uint64_t(value) * toMax + fromMax / 2) / fromMax) : 0;
}

template <int Bytes> uint32_t readPixel(const uint8_t* at) {
    // Three bytes are assembled low byte first; other sizes are copied in native order.
    if constexpr (Bytes == 3) return at[0] | at[1] << 8 | at[2] << 16;
    uint32_t pixel = 0;
    std::memcpy(&pixel, at, Bytes);
    return pixel;
}

template <int Bytes> void writePixel(uint8_t* at, uint32_t pixel) {
    if constexpr (Bytes == 1) {
        *at = static_cast<uint8_t>(pixel);
    } else if constexpr (Bytes == 2) {
        const auto value = static_cast<uint16_t>(pixel);
        std::memcpy(at, &value, 2);
    } else {
        // Taken for four bytes, the only other size that translatorTo instantiates.
        std::memcpy(at, &pixel, 4);
    }
}

} // namespace

VisualPixels::Channel VisualPixels::trueColourChannel(uint32_t fromMask, uint32_t toMask) {
    Channel channel;
    channel.shift = lowestBit(fromMask);
    channel.mask = fromMask >> channel.shift;
    const int toShift = lowestBit(toMask);
    // One entry per field value: 5-bit red at 0xF800 into 0xFF0000 gives part[31] = 255 << 16.
    for (uint32_t value = 0; value <= channel.mask; ++value)
        channel.part.push_back(rescaled(value, channel.mask, toMask >> toShift) << toShift);
    return channel;
}

VisualPixels::Channel VisualPixels::cubeChannel(uint32_t fromMask, int levels, uint32_t stride) {
    Channel channel;
    channel.shift = lowestBit(fromMask);
    channel.mask = fromMask >> channel.shift;
    // With 6 levels, a 5-bit value of 16 gives level (80 + 15) / 31 = 3; strides 1, 6 and 36 make
    // the sum red + 6 green + 36 blue, the cubeCells index.
    for (uint32_t value = 0; value <= channel.mask; ++value)
        channel.part.push_back(rescaled(value, channel.mask, levels - 1) * stride);
    return channel;
}

VisualPixels::VisualPixels(const SurfaceFormat& from, const VisualLayout& to) : from_(from) {
    const bool mapped = to.cubeLevels > 0;
    if (mapped) {
        const auto levels = static_cast<uint32_t>(to.cubeLevels);
        red_ = cubeChannel(from.redMask, to.cubeLevels, 1);
        green_ = cubeChannel(from.greenMask, to.cubeLevels, levels);
        blue_ = cubeChannel(from.blueMask, to.cubeLevels, levels * levels);
        cells_ = to.cubeCells;
    } else {
        red_ = trueColourChannel(from.redMask, to.redMask);
        green_ = trueColourChannel(from.greenMask, to.greenMask);
        blue_ = trueColourChannel(from.blueMask, to.blueMask);
    }
    // A source of other than 2, 3 or 4 bytes, or a target of other than 1, 2 or 4, leaves row_
    // null, and translate then writes nothing.
    switch (from.bytesPerPixel()) {
    case 2: row_ = translatorTo<2>(to.bytesPerPixel, mapped); break;
    case 3: row_ = translatorTo<3>(to.bytesPerPixel, mapped); break;
    case 4: row_ = translatorTo<4>(to.bytesPerPixel, mapped); break;
    }
}

template <int FromBytes>
VisualPixels::Translator VisualPixels::translatorTo(int toBytes, bool mapped) {
    switch (toBytes) {
    case 1: return mapped ? translateRow<FromBytes, 1, true> : translateRow<FromBytes, 1, false>;
    case 2: return mapped ? translateRow<FromBytes, 2, true> : translateRow<FromBytes, 2, false>;
    case 4: return mapped ? translateRow<FromBytes, 4, true> : translateRow<FromBytes, 4, false>;
    }
    return nullptr;
}

// The tables are read through local pointers: the writes through a byte pointer could
// otherwise change them for all the compiler knows, and it would fetch them again for
// every pixel.
template <int FromBytes, int ToBytes, bool Mapped>
void VisualPixels::translateRow(const VisualPixels& pixels, const uint8_t* from, uint8_t* to,
                                int count) {
    const uint32_t* red = pixels.red_.part.data();
    const uint32_t* green = pixels.green_.part.data();
    const uint32_t* blue = pixels.blue_.part.data();
    const uint32_t* cells = pixels.cells_.data();
    const int redShift = pixels.red_.shift, greenShift = pixels.green_.shift;
    const int blueShift = pixels.blue_.shift;
    const uint32_t redMask = pixels.red_.mask, greenMask = pixels.green_.mask;
    const uint32_t blueMask = pixels.blue_.mask;
    for (int i = 0; i < count; ++i, from += FromBytes, to += ToBytes) {
        const uint32_t pixel = readPixel<FromBytes>(from);
        // Shift then mask keeps each index within its table, which has mask + 1 entries.
        uint32_t out = red[pixel >> redShift & redMask] + green[pixel >> greenShift & greenMask] +
                       blue[pixel >> blueShift & blueMask];
        if constexpr (Mapped) out = cells[out];
        writePixel<ToBytes>(to, out);
    }
}

void VisualPixels::translate(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch,
                             int width, int height) const {
    if (!row_) return;
    for (int y = 0; y < height; ++y, from += fromPitch, to += toPitch) row_(*this, from, to, width);
}
