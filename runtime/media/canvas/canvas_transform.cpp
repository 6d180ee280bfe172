#include "media/canvas/canvas_transform.h"

#include "media/canvas/canvas.h"
#include "media/canvas/locked_surface.h"
#include "media/graphics/graphics_store.h"
#include "platform/surface/pixel_blend.h"
#include "platform/surface/pixel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The largest side a surface may have.
constexpr float largestSide = 65535;

// Corners within this distance of a whole pixel count as lying on it: single-precision
// sines and cosines of right angles are not exactly 0 and 1, and flooring their products
// would add a row or column of mask colour to a quarter turn.
constexpr float onThePixel = 1.0f / 1024;

float snapped(float value) {
    const float whole = std::round(value);
    return std::fabs(value - whole) < onThePixel ? whole : value;
}

// The inverse of the matrix, carrying the centre of destination pixel (j, i) to a point
// of the source, counted from the corner of its viewport: a point of a canvas reads the
// pixel at itself plus the origin. Filtered sampling looks half a pixel up and left, where
// the four pixels to blend begin.
class InverseMapping {
public:
    InverseMapping(gxCanvas& dest, gxCanvas& source, const CanvasMatrix& m, int handleX,
                   int handleY, bool filter) {
        const float det = m.a * m.d - m.c * m.b;
        ia_ = m.d / det, ib_ = -m.b / det, ic_ = -m.c / det, id_ = m.a / det;
        int originX, originY, left, top, width, height;
        source.getOrigin(&originX, &originY);
        source.getViewport(&left, &top, &width, &height);
        dest.getHandle(&destHandleX_, &destHandleY_);
        const float offset = filter ? 0.5f : 0.0f;
        shiftU_ = static_cast<float>(handleX + originX - left) - offset;
        shiftV_ = static_cast<float>(handleY + originY - top) - offset;
    }

    // The walk along row i: x steps through the centres of its pixels, whole numbers
    // apart. A copy of its own, so that the pixels written do not reach it.
    struct RowWalk {
        float x, ia, ib, rowU, rowV;
        void next(float& u, float& v) {
            u = x * ia + rowU;
            v = x * ib + rowV;
            x += 1.0f;
        }
    };
    RowWalk row(int i) const {
        const float y = static_cast<float>(i - destHandleY_) + 0.5f;
        return {static_cast<float>(-destHandleX_) + 0.5f, ia_, ib_, y * ic_ + shiftU_,
                y * id_ + shiftV_};
    }

private:
    float ia_, ib_, ic_, id_;
    float shiftU_, shiftV_;
    int destHandleX_, destHandleY_;
};

// Without a turn or a shear (b = c = 0) u depends on the column only and v on the row
// only (their other terms are products with 0): every row samples the columns of row 0,
// so these are computed once, to the same values.
std::vector<float> columnSamples(const InverseMapping& mapping, int width) {
    std::vector<float> columns(width);
    InverseMapping::RowWalk walk = mapping.row(0);
    float v;
    for (float& u : columns) walk.next(u, v);
    return columns;
}

float rowSample(const InverseMapping& mapping, int i) {
    InverseMapping::RowWalk walk = mapping.row(i);
    float u, v;
    walk.next(u, v);
    return v;
}

// Where a filtered sample begins along one axis, and how far past that pixel it lies.
struct FilterTap {
    bool inside;
    int first;
    float fraction;
};

// From -1 the first pixel to blend lies on the ring of the grid; the casts truncate
// toward zero, so they floor from 1 on.
FilterTap filterTap(float at, float limit) {
    if (!(at >= -1 && at < limit)) return {false, 0, 0};
    const int first = static_cast<int>(at + 1) - 1;
    return {true, first, at - static_cast<float>(first)};
}

// The source's viewport as ARGB colours, with a ring of mask colour around it: the four
// pixels that a filtered sample blends lie in the grid, inside or on the ring.
class SourceGrid {
public:
    explicit SourceGrid(gxCanvas& source) : mask_(source.getMask()) {
        int left, top;
        source.getViewport(&left, &top, &width_, &height_);
        stride_ = width_ + 2;
        argb_.assign(static_cast<size_t>(stride_) * (height_ + 2), mask_);
        LockedSurface pixels(*source.getSurface());
        if (!pixels.locked()) return;
        for (int y = 0; y < height_; ++y)
            pixels.format().pointRow(pixels.at(left, top + y), &argb_[(y + 1) * stride_ + 1],
                                     width_);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t mask() const { return mask_; }
    // A viewport pixel; -1 and width (height) are the ring.
    const uint32_t* at(int x, int y) const { return &argb_[(y + 1) * stride_ + x + 1]; }
    int stride() const { return stride_; }

private:
    uint32_t mask_;
    int width_ = 0, height_ = 0;
    int stride_ = 0;
    std::vector<uint32_t> argb_;
};

// The four pixels from (x, y) on, weighted by nearness: (1-tx)(1-ty), tx(1-ty), (1-tx)ty
// and tx ty.
uint32_t blended(const SourceGrid& grid, const FilterTap& x, const FilterTap& y) {
    const float tx = x.fraction, ty = y.fraction;
    const uint32_t* row = grid.at(x.first, y.first);
    const uint32_t* below = row + grid.stride();
    return blendFour(row[0], row[1], below[0], below[1], (1 - tx) * (1 - ty), tx * (1 - ty),
                     (1 - tx) * ty, tx * ty);
}

void drawFiltered(LockedSurface& out, int height, const InverseMapping& mapping, gxCanvas& source) {
    const SourceGrid grid(source);
    const float right = static_cast<float>(grid.width());
    const float bottom = static_cast<float>(grid.height());
    const uint32_t outside = grid.mask() & 0x00FFFFFF;
    const int width = out.width();
    std::vector<uint32_t> row(width);
    for (int i = 0; i < height; ++i) {
        InverseMapping::RowWalk walk = mapping.row(i);
        for (int j = 0; j < width; ++j) {
            float u, v;
            walk.next(u, v);
            const FilterTap x = filterTap(u, right), y = filterTap(v, bottom);
            row[j] = x.inside && y.inside ? blended(grid, x, y) : outside;
        }
        out.format().plotRow(out.at(0, i), row.data(), width);
    }
}

void drawFilteredScaled(LockedSurface& out, int height, const InverseMapping& mapping,
                        gxCanvas& source) {
    const SourceGrid grid(source);
    const float right = static_cast<float>(grid.width());
    const float bottom = static_cast<float>(grid.height());
    const uint32_t outside = grid.mask() & 0x00FFFFFF;
    const int width = out.width();
    std::vector<FilterTap> columns;
    for (float u : columnSamples(mapping, width)) columns.push_back(filterTap(u, right));
    std::vector<uint32_t> row(width);
    for (int i = 0; i < height; ++i) {
        const FilterTap y = filterTap(rowSample(mapping, i), bottom);
        for (int j = 0; j < width; ++j)
            row[j] = columns[j].inside && y.inside ? blended(grid, columns[j], y) : outside;
        out.format().plotRow(out.at(0, i), row.data(), width);
    }
}

// The nearest pixels copied as they are stored, between canvases of one format.
template <int Bytes>
void drawNearest(LockedSurface& out, int height, const InverseMapping& mapping, gxCanvas& source) {
    LockedSurface in(*source.getSurface());
    if (!in.locked()) return;
    int left, top, viewWidth, viewHeight;
    source.getViewport(&left, &top, &viewWidth, &viewHeight);
    const uint8_t* corner = in.at(left, top);
    const int pitch = in.pitch();
    const float right = static_cast<float>(viewWidth);
    const float bottom = static_cast<float>(viewHeight);
    const uint32_t outside = in.format().toPixel(source.getMask());
    const int width = out.width();
    for (int i = 0; i < height; ++i) {
        uint8_t* to = out.at(0, i);
        InverseMapping::RowWalk walk = mapping.row(i);
        for (int j = 0; j < width; ++j, to += Bytes) {
            float u, v;
            walk.next(u, v);
            if (u >= 0 && u < right && v >= 0 && v < bottom)
                std::memcpy(to, corner + static_cast<int>(v) * pitch + static_cast<int>(u) * Bytes,
                            Bytes);
            else
                std::memcpy(to, &outside, Bytes);
        }
    }
}

void drawNearestScaled(LockedSurface& out, int height, const InverseMapping& mapping,
                       gxCanvas& source) {
    LockedSurface in(*source.getSurface());
    const PixelRowOps* ops = pixelRowOps(out.format().bytesPerPixel);
    if (!in.locked() || !ops) return;
    int left, top, viewWidth, viewHeight;
    source.getViewport(&left, &top, &viewWidth, &viewHeight);
    const float right = static_cast<float>(viewWidth);
    const float bottom = static_cast<float>(viewHeight);
    const uint32_t outside = in.format().toPixel(source.getMask());
    const int width = out.width();
    const int bytes = out.format().bytesPerPixel;
    // Each column's pixel in a source row. u runs one way along a row, so the columns
    // inside the viewport lie side by side, from first to end.
    std::vector<int> columns;
    int first = width, end = width;
    for (float u : columnSamples(mapping, width)) {
        const int j = static_cast<int>(columns.size());
        const bool inside = u >= 0 && u < right;
        if (inside && first == width) first = j;
        if (inside) end = j + 1;
        columns.push_back(inside ? static_cast<int>(u) : 0);
    }
    for (int i = 0; i < height; ++i) {
        uint8_t* to = out.at(0, i);
        const float v = rowSample(mapping, i);
        if (!(v >= 0 && v < bottom) || first == width) {
            ops->fill(to, outside, width);
            continue;
        }
        ops->fill(to, outside, first);
        ops->copyPicked(to + first * bytes, in.at(left, top + static_cast<int>(v)),
                        columns.data() + first, end - first);
        ops->fill(to + end * bytes, outside, width - end);
    }
}

// Any formats: through ARGB.
void drawNearestConverted(LockedSurface& out, int height, const InverseMapping& mapping,
                          gxCanvas& source) {
    const SourceGrid grid(source);
    const float right = static_cast<float>(grid.width());
    const float bottom = static_cast<float>(grid.height());
    const int width = out.width();
    std::vector<uint32_t> row(width);
    for (int i = 0; i < height; ++i) {
        InverseMapping::RowWalk walk = mapping.row(i);
        for (int j = 0; j < width; ++j) {
            float u, v;
            walk.next(u, v);
            const bool inside = u >= 0 && u < right && v >= 0 && v < bottom;
            row[j] = inside ? *grid.at(static_cast<int>(u), static_cast<int>(v)) : grid.mask();
        }
        out.format().plotRow(out.at(0, i), row.data(), width);
    }
}

} // namespace

std::optional<TransformedBox> transformedBox(int width, int height, int handleX, int handleY,
                                             const CanvasMatrix& m) {
    const float det = m.a * m.d - m.c * m.b;
    if (!std::isfinite(det) || det == 0) return std::nullopt;
    // In 64 bits: a handle may lie anywhere in the integers.
    const float left = static_cast<float>(-1LL * handleX);
    const float right = static_cast<float>(1LL * width - handleX);
    const float top = static_cast<float>(-1LL * handleY);
    const float bottom = static_cast<float>(1LL * height - handleY);
    const float cornersX[4] = {left, right, right, left};
    const float cornersY[4] = {top, top, bottom, bottom};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const float x = snapped(m.a * cornersX[i] + m.c * cornersY[i]);
        const float y = snapped(m.b * cornersX[i] + m.d * cornersY[i]);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    minX = std::floor(minX), minY = std::floor(minY);
    maxX = std::ceil(maxX), maxY = std::ceil(maxY);
    // Also false for infinities and NaN.
    if (!(maxX - minX >= 1 && maxX - minX <= largestSide && maxY - minY >= 1 &&
          maxY - minY <= largestSide && std::fabs(minX) <= largestSide &&
          std::fabs(minY) <= largestSide))
        return std::nullopt;
    return TransformedBox{static_cast<int>(maxX - minX), static_cast<int>(maxY - minY),
                          static_cast<int>(-minX), static_cast<int>(-minY)};
}

void drawTransformed(gxCanvas& dest, gxCanvas& source, const CanvasMatrix& m, int handleX,
                     int handleY, bool filter) {
    LockedSurface out(*dest.getSurface());
    if (!out.locked()) return;
    const InverseMapping mapping(dest, source, m, handleX, handleY, filter);
    const int height = dest.getHeight();
    const bool sameFormat = source.getSurface()->format() == dest.getSurface()->format();
    const bool scaled = m.b == 0 && m.c == 0;
    const int bytes = sameFormat ? out.format().bytesPerPixel : 0;
    if (filter && scaled)
        drawFilteredScaled(out, height, mapping, source);
    else if (filter)
        drawFiltered(out, height, mapping, source);
    else if (scaled && sameFormat)
        drawNearestScaled(out, height, mapping, source);
    else if (bytes == 4)
        drawNearest<4>(out, height, mapping, source);
    else if (bytes == 2)
        drawNearest<2>(out, height, mapping, source);
    else
        drawNearestConverted(out, height, mapping, source);
    dest.damage({0, 0, dest.getWidth(), height});
}

gxCanvas* transformCanvas(gxCanvas& source, const CanvasMatrix& matrix, int handleX, int handleY,
                          bool filter) {
    const std::optional<TransformedBox> box =
        transformedBox(source.getWidth(), source.getHeight(), handleX, handleY, matrix);
    if (!box || !source.getGraphics()) return nullptr;
    gxCanvas* dest = source.getGraphics()->createCanvas(box->width, box->height, 0);
    if (!dest) return nullptr;
    dest->setHandle(box->handleX, box->handleY);
    dest->setMask(source.getMask());
    drawTransformed(*dest, source, matrix, handleX, handleY, filter);
    return dest;
}
