/*
 * Rebuilds a texture's mip chain one level at a time, walking down through mipSublevel. Each step
 * locks the upper and lower level with LockedSurface and averages blocks of the upper level into
 * the lower one. The lower level then becomes the next upper level, so every level is computed
 * from one that has already been refilled.
 */
#include "media/canvas/mipmaps.h"

#include "media/canvas/locked_surface.h"

namespace {

// Per byte floor((a + b + c + d) / 4), without letting a byte carry into the next.
uint32_t averageOfFour(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The top six bits of each byte are quartered and summed, which is at most 4 * 63 = 252, so no
    // byte carries. The low two bits are summed separately. For bytes 255, 255, 255, 0 this gives
    // 189 + (9 >> 2) = 191 = floor(765 / 4).
    const uint32_t high = ((a >> 2) & 0x3F3F3F3F) + ((b >> 2) & 0x3F3F3F3F) +
                          ((c >> 2) & 0x3F3F3F3F) + ((d >> 2) & 0x3F3F3F3F);
    const uint32_t low =
        (((a & 0x03030303) + (b & 0x03030303) + (c & 0x03030303) + (d & 0x03030303)) >> 2) &
        0x03030303;
    return high + low;
}

// Per byte floor((a + b) / 2).
uint32_t averageOfTwo(uint32_t a, uint32_t b) {
    // For bytes 255 and 0: 127 + ((1 + 0) >> 1) = 127 = floor(255 / 2).
    const uint32_t high = ((a >> 1) & 0x7F7F7F7F) + ((b >> 1) & 0x7F7F7F7F);
    const uint32_t low = (((a & 0x01010101) + (b & 0x01010101)) >> 1) & 0x01010101;
    return high + low;
}

// Lower pixel (j, i) covers upper pixels (2j..2j+1, 2i..2i+1), so each lower level is taken to be
// half the size of the one above.
void averageInto(const LockedSurface& upper, int upperWidth, int upperHeight,
                 const LockedSurface& lower, int lowerWidth, int lowerHeight) {
    for (int i = 0; i < lowerHeight; ++i) {
        for (int j = 0; j < lowerWidth; ++j) {
            uint32_t value;
            // An upper level only one pixel wide or tall has no 2x2 blocks, so pairs along its
            // long side are averaged instead.
            if (upperWidth != 1 && upperHeight != 1) {
                value =
                    averageOfFour(upper.point(2 * j, 2 * i), upper.point(2 * j + 1, 2 * i),
                                  upper.point(2 * j + 1, 2 * i + 1), upper.point(2 * j, 2 * i + 1));
            } else if (upperWidth != 1) {
                value = averageOfTwo(upper.point(2 * j, 0), upper.point(2 * j + 1, 0));
            } else {
                value = averageOfTwo(upper.point(0, 2 * i), upper.point(0, 2 * i + 1));
            }
            lower.plot(j, i, value);
        }
    }
}

} // namespace

void buildMipmaps(PixelSurface& top) {
    PixelSurface* upper = &top;
    while (PixelSurface* lower = upper->mipSublevel()) {
        LockedSurface upperPixels(*upper);
        // Returning leaves this level and the ones below it as they were; at 335 the destructor of
        // upperPixels still unlocks the upper level.
        if (!upperPixels.locked()) return;
        LockedSurface lowerPixels(*lower);
        if (!lowerPixels.locked()) return;
        averageInto(upperPixels, upper->width(), upper->height(), lowerPixels, lower->width(),
                    lower->height());
        // Both locks end with this loop pass, so a level is unlocked before it is locked again as
        // the upper one.
        upper = lower;
    }
}
