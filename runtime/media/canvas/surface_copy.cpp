#include "media/canvas/surface_copy.h"

#include "media/canvas/locked_surface.h"

#include <cstring>

namespace {

bool inside(const Surface& surface, long long left, long long top, long long width,
            long long height) {
    return width > 0 && height > 0 && left >= 0 && top >= 0 && left + width <= surface.width() &&
           top + height <= surface.height();
}

} // namespace

bool copySurface(Surface& dest, int dx, int dy, int dw, int dh, Surface& source, int sx, int sy,
                 int sw, int sh) {
    // The rows read run from sy towards sy + sh, whichever way sh points.
    const long long firstRow = sh >= 0 ? sy : 1LL * sy + sh + 1;
    const long long rows = sh >= 0 ? sh : -1LL * sh;
    if (!inside(dest, dx, dy, dw, dh) || !inside(source, sx, firstRow, sw, rows)) return false;

    LockedSurface from(source);
    if (!from.locked()) return false;
    LockedSurface to(dest);
    if (!to.locked()) return false;

    for (int i = 0; i < dh; ++i) {
        const int row = sy + static_cast<int>(1LL * i * sh / dh);
        for (int j = 0; j < dw; ++j) {
            const int column = sx + static_cast<int>(1LL * j * sw / dw);
            to.plot(dx + j, dy + i, from.point(column, row));
        }
    }
    return true;
}

bool blitConverted(Surface& dest, const SurfaceRect& destRect, Surface& source,
                   const SurfaceRect& sourceRect, const uint32_t* sourceKey) {
    if (destRect.width() != sourceRect.width() || destRect.height() != sourceRect.height() ||
        !inside(dest, destRect.left, destRect.top, destRect.width(), destRect.height()) ||
        !inside(source, sourceRect.left, sourceRect.top, sourceRect.width(), sourceRect.height()))
        return false;

    LockedSurface from(source);
    if (!from.locked()) return false;
    LockedSurface to(dest);
    if (!to.locked()) return false;

    const int bytes = from.format().bytesPerPixel;
    for (int y = 0; y < destRect.height(); ++y) {
        for (int x = 0; x < destRect.width(); ++x) {
            const uint8_t* pixel = from.at(sourceRect.left + x, sourceRect.top + y);
            uint32_t raw = 0;
            std::memcpy(&raw, pixel, bytes);
            if (sourceKey && raw == *sourceKey) continue;
            to.plot(destRect.left + x, destRect.top + y, from.format().point(pixel));
        }
    }
    return true;
}
