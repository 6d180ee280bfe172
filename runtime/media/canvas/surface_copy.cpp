/*
 * Copies pixels between surfaces of any two formats by going through ARGB one row at a time.
 * pointRow reads a source row into ARGB, and plotRow or per-pixel plot writes it to the
 * destination. Both functions check the rectangles first. They then lock source and destination
 * with LockedSurface, whose destructors unlock on every return. copySurface scales to the nearest
 * pixel; blitConverted copies one to one and can skip keyed pixels.
 */
#include "media/canvas/surface_copy.h"

#include "media/canvas/locked_surface.h"
#include "platform/surface/pixel_rows.h"

#include <cstring>
#include <vector>

namespace {

// long long keeps left + width from overflowing int; an empty rectangle also fails.
bool inside(const PixelSurface& surface, long long left, long long top, long long width,
            long long height) {
    return width > 0 && height > 0 && left >= 0 && top >= 0 && left + width <= surface.width() &&
           top + height <= surface.height();
}

template <int Bytes> uint32_t rawPixel(const uint8_t* at) {
    uint32_t value = 0;
    std::memcpy(&value, at, Bytes);
    return value;
}

// Plots the converted pixels of a row whose source colour bits differ from the key.
template <int Bytes> void plotUnkeyedOf(const gxPixelFormat& format, uint8_t* to,
                                        const uint8_t* from, PixelKey key, const uint32_t* argb,
                                        int count) {
    // The key is compared with the raw source bits before conversion. The source pointer steps by
    // the source pixel size and the destination pointer by its own.
    for (int x = 0; x < count; ++x, from += Bytes, to += format.bytesPerPixel)
        if ((rawPixel<Bytes>(from) & key.bits) != key.value) format.plot(to, argb[x]);
}

// Any other source size is read as one byte.
void plotUnkeyed(const gxPixelFormat& format, uint8_t* to, const uint8_t* from, int sourceBytes,
                 PixelKey key, const uint32_t* argb, int count) {
    switch (sourceBytes) {
    case 2: return plotUnkeyedOf<2>(format, to, from, key, argb, count);
    case 3: return plotUnkeyedOf<3>(format, to, from, key, argb, count);
    case 4: return plotUnkeyedOf<4>(format, to, from, key, argb, count);
    default: return plotUnkeyedOf<1>(format, to, from, key, argb, count);
    }
}

} // namespace

bool copySurface(PixelSurface& dest, int dx, int dy, int dw, int dh, PixelSurface& source, int sx,
                 int sy, int sw, int sh) {
    // The rows read run from sy towards sy + sh, whichever way sh points.
    const long long firstRow = sh >= 0 ? sy : 1LL * sy + sh + 1;
    const long long rows = sh >= 0 ? sh : -1LL * sh;
    // For sh = -height and sy = height - 1, firstRow is 0 and rows is height, so the check covers
    // exactly the rows read.
    if (!inside(dest, dx, dy, dw, dh) || !inside(source, sx, firstRow, sw, rows)) return false;

    LockedSurface from(source);
    if (!from.locked()) return false;
    LockedSurface to(dest);
    // If locking the destination fails, the destructor of from unlocks the source.
    if (!to.locked()) return false;

    // Each source row is read once as ARGB; a scaled row then picks its columns from it.
    std::vector<uint32_t> sourceRow(sw);
    std::vector<uint32_t> destRow(dw);
    std::vector<int> columns(dw);
    // The division rounds down: sw = 3 and dw = 6 give columns 0, 0, 1, 1, 2, 2.
    for (int j = 0; j < dw; ++j) columns[j] = static_cast<int>(1LL * j * sw / dw);
    int rowRead = -1;
    for (int i = 0; i < dh; ++i) {
        // Division truncates toward zero, so sy = 9, sh = -10, dh = 10 reads rows 9, 8, ..., 0.
        const int row = sy + static_cast<int>(1LL * i * sh / dh);
        // When a source row is stretched over several destination rows, it is read only once.
        // rowRead starts at -1 because no checked row can have that value.
        if (row != rowRead) {
            from.format().pointRow(from.at(sx, row), sourceRow.data(), sw);
            rowRead = row;
        }
        const uint32_t* argb = sourceRow.data();
        if (sw != dw) {
            for (int j = 0; j < dw; ++j) destRow[j] = sourceRow[columns[j]];
            argb = destRow.data();
        }
        to.format().plotRow(to.at(dx, dy + i), argb, dw);
    }
    return true;
}

bool blitConverted(PixelSurface& dest, const SurfaceRect& destRect, PixelSurface& source,
                   const SurfaceRect& sourceRect, const uint32_t* sourceKey) {
    // The rectangles must match in size, since this function does no scaling.
    if (destRect.width() != sourceRect.width() || destRect.height() != sourceRect.height() ||
        !inside(dest, destRect.left, destRect.top, destRect.width(), destRect.height()) ||
        !inside(source, sourceRect.left, sourceRect.top, sourceRect.width(), sourceRect.height()))
        return false;

    LockedSurface from(source);
    if (!from.locked()) return false;
    LockedSurface to(dest);
    if (!to.locked()) return false;

    const int width = destRect.width();
    // key.value is read only when sourceKey is given.
    const PixelKey key{sourceKey ? *sourceKey : 0, source.format().keyBits()};
    std::vector<uint32_t> argb(width);
    for (int y = 0; y < destRect.height(); ++y) {
        const uint8_t* row = from.at(sourceRect.left, sourceRect.top + y);
        from.format().pointRow(row, argb.data(), width);
        uint8_t* target = to.at(destRect.left, destRect.top + y);
        if (sourceKey)
            plotUnkeyed(to.format(), target, row, from.format().bytesPerPixel, key, argb.data(),
                        width);
        else
            to.format().plotRow(target, argb.data(), width);
    }
    return true;
}
