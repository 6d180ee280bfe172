/*
 * Fits a requested texture size to the 3D device: each side is rounded up to a power of two, then
 * the device limits are applied in order.
 */
#include "media/canvas/texture_size.h"

#include <algorithm>

namespace {

int powerOfTwoAtLeast(int size) {
    int power = 1;
    while (power < size && power < (1 << 30)) power <<= 1;
    return power;
}

} // namespace

void adjustTextureSize(int& width, int& height, const TextureCaps* caps) {
    if (!caps) {
        width = height = 256;
        return;
    }
    int w = powerOfTwoAtLeast(width);
    int h = powerOfTwoAtLeast(height);
    if (caps->squareOnly) w = h = std::max(w, h);
    if (caps->maxAspectRatio) {
        // w = 512, h = 64 with ratio 4 raises h to 128.
        if (w > h && w / h > caps->maxAspectRatio) h = w / caps->maxAspectRatio;
        if (h > w && h / w > caps->maxAspectRatio) w = h / caps->maxAspectRatio;
    }
    // The minimum and maximum limits come last, so they can undo the power-of-two and ratio steps.
    if (caps->minWidth && w < caps->minWidth) w = caps->minWidth;
    if (caps->minHeight && h < caps->minHeight) h = caps->minHeight;
    if (caps->maxWidth) w = std::min(w, caps->maxWidth);
    if (caps->maxHeight) h = std::min(h, caps->maxHeight);
    width = w;
    height = h;
}
