#include "media/canvas/canvas_transform.h"

#include "media/canvas/canvas.h"
#include "media/canvas/locked_surface.h"
#include "media/graphics/graphics_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The source's viewport as ARGB colours, with a ring of mask colour around it: every
// pixel that a sample reads lies in the grid, inside or on the ring.
class SourceGrid {
public:
    explicit SourceGrid(gxCanvas& source) : mask_(source.getMask()) {
        source.getViewport(&left_, &top_, &width_, &height_);
        stride_ = width_ + 2;
        argb_.assign(static_cast<size_t>(stride_) * (height_ + 2), mask_);
        LockedSurface pixels(*source.getSurface());
        if (!pixels.locked()) return;
        for (int y = 0; y < height_; ++y)
            pixels.format().pointRow(pixels.at(left_, top_ + y), &argb_[(y + 1) * stride_ + 1],
                                     width_);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int left() const { return left_; }
    int top() const { return top_; }
    uint32_t mask() const { return mask_; }
    // A viewport pixel; -1 and width (height) are the ring.
    const uint32_t* at(int x, int y) const { return &argb_[(y + 1) * stride_ + x + 1]; }
    int stride() const { return stride_; }

private:
    uint32_t mask_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int stride_ = 0;
    std::vector<uint32_t> argb_;
};

float channel(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF); }

// The four pixels around (u, v), weighted by nearness; each channel rounded to nearest.
uint32_t blended(const SourceGrid& grid, float u, float v) {
    const int fx = static_cast<int>(u + 1) - 1;
    const int fy = static_cast<int>(v + 1) - 1;
    const float tx = u - static_cast<float>(fx);
    const float ty = v - static_cast<float>(fy);
    const uint32_t* row = grid.at(fx, fy);
    const uint32_t p00 = row[0], p10 = row[1];
    const uint32_t p01 = row[grid.stride()], p11 = row[grid.stride() + 1];
    const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty);
    const float w01 = (1 - tx) * ty, w11 = tx * ty;
    uint32_t colour = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float value = w00 * channel(p00, shift) + w10 * channel(p10, shift) +
                            w01 * channel(p01, shift) + w11 * channel(p11, shift) + 0.5f;
        colour |= static_cast<uint32_t>(value) << shift;
    }
    return colour;
}

} // namespace

std::optional<TransformedBox> transformedBox(int width, int height, int handleX, int handleY,
                                             const CanvasMatrix& m) {
    const float det = m.a * m.d - m.c * m.b;
    if (!std::isfinite(det) || det == 0) return std::nullopt;
    const float left = static_cast<float>(-handleX), right = static_cast<float>(width - handleX);
    const float top = static_cast<float>(-handleY), bottom = static_cast<float>(height - handleY);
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
    const SourceGrid grid(source);
    LockedSurface out(*dest.getSurface());
    if (!out.locked()) return;

    // The inverse, and the source point in grid coordinates: a point of the canvas reads
    // the pixel at itself plus the origin, counted from the viewport's corner.
    const float det = m.a * m.d - m.c * m.b;
    const float ia = m.d / det, ic = -m.c / det, ib = -m.b / det, id = m.a / det;
    int originX, originY, destHandleX, destHandleY;
    source.getOrigin(&originX, &originY);
    dest.getHandle(&destHandleX, &destHandleY);
    const float offset = filter ? 0.5f : 0.0f;
    const float shiftU = static_cast<float>(handleX + originX - grid.left()) - offset;
    const float shiftV = static_cast<float>(handleY + originY - grid.top()) - offset;
    // The samples that read the grid: filtered ones may start on the ring.
    const float lowest = filter ? -1.0f : 0.0f;
    const float widthLimit = static_cast<float>(grid.width());
    const float heightLimit = static_cast<float>(grid.height());
    const uint32_t outside = filter ? grid.mask() & 0x00FFFFFF : grid.mask();

    const int width = dest.getWidth();
    std::vector<uint32_t> row(width);
    for (int i = 0; i < dest.getHeight(); ++i) {
        const float y = static_cast<float>(i - destHandleY) + 0.5f;
        const float rowU = y * ic + shiftU;
        const float rowV = y * id + shiftV;
        for (int j = 0; j < width; ++j) {
            const float x = static_cast<float>(j - destHandleX) + 0.5f;
            const float u = x * ia + rowU;
            const float v = x * ib + rowV;
            if (!(u >= lowest && u < widthLimit && v >= lowest && v < heightLimit))
                row[j] = outside;
            else if (filter)
                row[j] = blended(grid, u, v);
            else
                row[j] = *grid.at(static_cast<int>(u), static_cast<int>(v));
        }
        out.format().plotRow(out.at(0, i), row.data(), width);
    }
    dest.damage({0, 0, width, dest.getHeight()});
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
