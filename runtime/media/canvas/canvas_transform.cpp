#include "media/canvas/canvas_transform.h"

#include "media/canvas/canvas.h"
#include "media/canvas/locked_surface.h"
#include "media/canvas/transform_samples.h"
#include "media/graphics/graphics_store.h"
#include "platform/surface/pixel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace transform_samples;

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

    uint32_t mask() const { return mask_; }
    // A viewport pixel; -1 and width (height) are the ring.
    const uint32_t* at(int x, int y) const { return &argb_[(y + 1) * stride_ + x + 1]; }
    SampleWalk walk(const RowSamples& s) const { return SampleWalk(s, at(0, 0), 4, stride_ * 4); }
    // The four pixels from at on, blended: tx 256ths of the way right and ty down.
    uint32_t blended(const uint32_t* at, uint32_t tx, uint32_t ty) const {
        const uint32_t* below = at + stride_;
        return mix(mix(at[0], at[1], tx), mix(below[0], below[1], tx), ty);
    }

private:
    // The colour t 256ths of the way from a to b, each channel rounded, red and blue side by
    // side; alpha comes out 0. a (256 - t) + b t is a 256 + (b - a) t: the lanes may borrow
    // from each other in between, but the sum is the same number.
    static uint32_t mix(uint32_t a, uint32_t b, uint32_t t) {
        const uint32_t redBlue = a & 0xFF00FF, green = a & 0xFF00;
        const uint32_t mixedRedBlue = (redBlue << 8) + ((b & 0xFF00FF) - redBlue) * t + 0x800080;
        const uint32_t mixedGreen = (green << 8) + ((b & 0xFF00) - green) * t + 0x8000;
        return (mixedRedBlue >> 8 & 0xFF00FF) | (mixedGreen >> 8 & 0xFF00);
    }

    uint32_t mask_;
    int width_ = 0, height_ = 0;
    int stride_ = 0;
    std::vector<uint32_t> argb_;
};

// Without a turn or a shear (b = c = 0) u depends on the column only and v on the row only:
// every row inside reads the columns that row 0 reads, those of the run of columns.
template <typename Column, typename Of>
std::vector<Column> scaledColumns(const RowScan& scan, int width, Of columnOf) {
    std::vector<Column> columns(width);
    const PixelRun run = scan.columns();
    RowSamples s = scan.samples();
    s.skip(run.first);
    for (int j = run.first; j < run.end; ++j, s.skip(1)) columns[j] = columnOf(s.u);
    return columns;
}

// Where a filtered sample of a scaled row begins in the row, and its weight.
struct FilteredColumn {
    int x;
    uint32_t weight;
};

// Rows of ARGB colours, written in the destination's format; outside a row's run they
// hold the colour given for outside.
class ArgbRows {
public:
    ArgbRows(LockedSurface& out, uint32_t outside)
        : out_(out), outside_(outside), row_(out.width(), outside) {}
    // The row to fill in, its pixels outside the run set.
    uint32_t* start(const PixelRun& run) {
        std::fill(row_.begin(), row_.begin() + run.first, outside_);
        std::fill(row_.begin() + run.end, row_.end(), outside_);
        return row_.data();
    }
    void write(int i) { out_.format().plotRow(out_.at(0, i), row_.data(), out_.width()); }

private:
    LockedSurface& out_;
    uint32_t outside_;
    std::vector<uint32_t> row_;
};

// The loops over a row's pixels below are longer than the 64 bytes on which every loop
// starts, so one of them could straddle a 4 KB page, and qemu-i386 chains no translated
// blocks across a page: each turn of such a loop would pay a look-up of its next block
// (a filtered scale ran 1.5 times slower so). Each loop is a function of its own, shorter
// than 512 bytes and starting on a 512-byte boundary, which keeps it inside one page.

// Pixels first to end of a row, each made by pixelOf from the walk over the source.
template <typename PixelOf> [[gnu::noinline, gnu::aligned(512)]] void
walkRun(uint32_t* row, int first, int end, SampleWalk walk, PixelOf pixelOf) {
    for (int j = first; j < end; ++j, walk.next()) row[j] = pixelOf(walk);
}

// Rows of ARGB colours, each pixel of a row's run made by pixelOf from the walk over the
// source that reaches it.
template <typename PixelOf> void drawWalked(LockedSurface& out, int height, RowScan& scan,
                                            const SourceGrid& grid, uint32_t outside,
                                            PixelOf pixelOf) {
    ArgbRows rows(out, outside);
    for (int i = 0; i < height; ++i, scan.next()) {
        const PixelRun run = scan.inside();
        uint32_t* row = rows.start(run);
        RowSamples s = scan.samples();
        s.skip(run.first);
        walkRun(row, run.first, run.end, grid.walk(s), pixelOf);
        rows.write(i);
    }
}

void drawFiltered(LockedSurface& out, int height, RowScan& scan, gxCanvas& source) {
    const SourceGrid grid(source);
    drawWalked(out, height, scan, grid, grid.mask() & 0x00FFFFFF, [&grid](SampleWalk& walk) {
        return grid.blended(walk.at<uint32_t>(), walk.weightU(), walk.weightV());
    });
}

// Pixels first to end of a scaled row: the source line's samples at the columns' places,
// blended with the line below by `down`.
[[gnu::noinline, gnu::aligned(512)]] void
blendScaledRun(uint32_t* row, int first, int end, const SourceGrid& grid, const uint32_t* line,
               const FilteredColumn* columns, uint32_t down) {
    for (int j = first; j < end; ++j)
        row[j] = grid.blended(line + columns[j].x, columns[j].weight, down);
}

void drawFilteredScaled(LockedSurface& out, int height, RowScan& scan, gxCanvas& source) {
    const SourceGrid grid(source);
    ArgbRows rows(out, grid.mask() & 0x00FFFFFF);
    const std::vector<FilteredColumn> columns =
        scaledColumns<FilteredColumn>(scan, out.width(), [](Fixed u) {
            return FilteredColumn{wholePixel(u), weightOf(u)};
        });
    for (int i = 0; i < height; ++i, scan.next()) {
        const PixelRun run = scan.inside();
        uint32_t* row = rows.start(run);
        const Fixed v = scan.samples().v;
        const uint32_t* line = run.empty() ? nullptr : grid.at(0, wholePixel(v));
        blendScaledRun(row, run.first, run.end, grid, line, columns.data(), weightOf(v));
        rows.write(i);
    }
}

// Any formats: through ARGB.
void drawNearestConverted(LockedSurface& out, int height, RowScan& scan, gxCanvas& source) {
    const SourceGrid grid(source);
    drawWalked(out, height, scan, grid, grid.mask(),
               [](SampleWalk& walk) { return *walk.at<uint32_t>(); });
}

// The source of nearest copies between canvases of one format: its pixels as they are
// stored, and the mask colour as a pixel.
struct StoredSource {
    explicit StoredSource(gxCanvas& canvas) : pixels(*canvas.getSurface()) {
        int left, top, width, height;
        canvas.getViewport(&left, &top, &width, &height);
        corner = pixels.at(left, top);
        outside = pixels.format().toPixel(canvas.getMask());
    }
    LockedSurface pixels;
    const uint8_t* corner;
    uint32_t outside;
};

// Pixels first to end of a row, copied as stored from where the walk reaches them.
template <int Bytes> [[gnu::noinline, gnu::aligned(512)]] void
copyWalkedRun(uint8_t* to, int first, int end, SampleWalk walk) {
    for (int j = first; j < end; ++j, walk.next())
        std::memcpy(to + j * Bytes, walk.at<uint8_t>(), Bytes);
}

template <int Bytes>
void drawNearest(LockedSurface& out, int height, RowScan& scan, gxCanvas& source) {
    const StoredSource in(source);
    const PixelRowOps* ops = pixelRowOps(Bytes);
    if (!in.pixels.locked() || !ops) return;
    const int width = out.width();
    for (int i = 0; i < height; ++i, scan.next()) {
        uint8_t* to = out.at(0, i);
        const PixelRun run = scan.inside();
        ops->fill(to, in.outside, run.first);
        ops->fill(to + run.end * Bytes, in.outside, width - run.end);
        RowSamples s = scan.samples();
        s.skip(run.first);
        copyWalkedRun<Bytes>(to, run.first, run.end,
                             SampleWalk(s, in.corner, Bytes, in.pixels.pitch()));
    }
}

void drawNearestScaled(LockedSurface& out, int height, RowScan& scan, gxCanvas& source) {
    const StoredSource in(source);
    const PixelRowOps* ops = pixelRowOps(out.format().bytesPerPixel);
    if (!in.pixels.locked() || !ops) return;
    const int width = out.width();
    const int bytes = out.format().bytesPerPixel;
    const std::vector<int> picked = scaledColumns<int>(scan, width, wholePixel);
    for (int i = 0; i < height; ++i, scan.next()) {
        uint8_t* to = out.at(0, i);
        const PixelRun run = scan.inside();
        ops->fill(to, in.outside, run.first);
        ops->fill(to + run.end * bytes, in.outside, width - run.end);
        if (run.empty()) continue;
        const uint8_t* line = in.corner + wholePixel(scan.samples().v) * in.pixels.pitch();
        ops->copyPicked(to + run.first * bytes, line, picked.data() + run.first,
                        run.end - run.first);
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
    RowScan scan(dest, source, m, handleX, handleY, filter);
    const int height = dest.getHeight();
    const bool sameFormat = source.getSurface()->format() == dest.getSurface()->format();
    const bool scaled = m.b == 0 && m.c == 0;
    const int bytes = sameFormat ? out.format().bytesPerPixel : 0;
    if (filter && scaled)
        drawFilteredScaled(out, height, scan, source);
    else if (filter)
        drawFiltered(out, height, scan, source);
    else if (scaled && sameFormat)
        drawNearestScaled(out, height, scan, source);
    else if (bytes == 4)
        drawNearest<4>(out, height, scan, source);
    else if (bytes == 2)
        drawNearest<2>(out, height, scan, source);
    else
        drawNearestConverted(out, height, scan, source);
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
