#include "platform/window/screen_stretch.h"

#include "platform/surface/pixel_rows.h"

#include <cstring>
#include <vector>

namespace {

// The source index under the centre of each of count target pixels across a source of
// that many: (2 i + 1) source / (2 count), stepped without a division.
std::vector<int> centres(int source, int count) {
    std::vector<int> picked(count);
    const long long step = 2LL * source, limit = 2LL * count;
    long long numerator = source; // (2 i + 1) source, less what has become the index
    int index = 0;
    for (int i = 0; i < count; ++i, numerator += step) {
        while (numerator >= limit) {
            numerator -= limit;
            ++index;
        }
        picked[i] = index;
    }
    return picked;
}

} // namespace

bool stretchPixels(const StretchSource& source, const StretchTarget& target, int bytesPerPixel) {
    const PixelRowOps* ops = pixelRowOps(bytesPerPixel);
    if (!ops) return false;
    const std::vector<int> columns = centres(source.width, target.width);
    const std::vector<int> rows = centres(source.height, target.height);
    const size_t rowBytes = static_cast<size_t>(target.width) * bytesPerPixel;
    uint8_t* to = target.corner;
    for (int y = 0; y < target.height; ++y, to += target.pitch) {
        if (y > 0 && rows[y] == rows[y - 1])
            std::memcpy(to, to - target.pitch, rowBytes);
        else
            ops->copyPicked(to, source.corner + rows[y] * source.pitch, columns.data(),
                            target.width);
    }
    return true;
}
