#include "media/canvas/transform_samples.h"

#include "media/canvas/canvas.h"
#include "media/canvas/canvas_transform.h"

#include <algorithm>
#include <cmath>

namespace transform_samples {

namespace {

constexpr double fixedOne = 4294967296.0;

// Points and steps are held within these many pixels of 0, so that a point plus 65535
// steps of each kind still fits 64 bits; only matrices that are all but singular reach
// that far, and their pictures are lines of mask colour.
constexpr double farthestPoint = 1 << 26;
constexpr double longestStep = 1 << 13;

Fixed toFixed(double pixels, double limit) {
    return static_cast<Fixed>(std::floor(std::clamp(pixels, -limit, limit) * fixedOne + 0.5));
}

Fixed floorDivide(Fixed a, Fixed b) { return a >= 0 ? a / b : -((b - 1 - a) / b); }

} // namespace

// The first row's samples, the steps from row to row, and the area that samples must lie
// in: [low, width) by [low, height).
struct RowScan::Start {
    RowSamples first;
    Fixed rowStepU, rowStepV;
    Fixed low, width, height;
};

RowScan::Start RowScan::startOf(gxCanvas& dest, gxCanvas& source, const CanvasMatrix& m,
                                int handleX, int handleY, bool filter) {
    const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.c) * m.b;
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    int originX, originY, left, top, width, height, destHandleX, destHandleY;
    source.getOrigin(&originX, &originY);
    source.getViewport(&left, &top, &width, &height);
    dest.getHandle(&destHandleX, &destHandleY);
    const double offset = filter ? 0.5 - 1.0 / 512 : 0.0;
    const double x = 0.5 - destHandleX, y = 0.5 - destHandleY;
    return {{toFixed(x * ia + y * ic + handleX + originX - left - offset, farthestPoint),
             toFixed(x * ib + y * id + handleY + originY - top - offset, farthestPoint),
             toFixed(ia, longestStep), toFixed(ib, longestStep)},
            toFixed(ic, longestStep),
            toFixed(id, longestStep),
            filter ? -(Fixed(1) << 32) : 0,
            Fixed(width) << 32,
            Fixed(height) << 32};
}

RowQuotient::RowQuotient(Fixed n, Fixed k, Fixed d)
    : divisor_(d), quotient_(floorDivide(n, d)), remainder_(n - quotient_ * d),
      stepQuotient_(floorDivide(k, d)), stepRemainder_(k - stepQuotient_ * d) {}

namespace {

// The quotient whose value is a run's end, first or past the last, on every row: with
// step > 0 the pixels inside are
//   ceil((low - start) / step) <= j < ceil((high - start) / step),
// with step < 0 (t = -step)
//   floor((start - high) / t) + 1 <= j < floor((start - low) / t) + 1,
// where start moves by rowStep a row and ceil(n / d) is floor((n + d - 1) / d). The edge
// is low or high, the one that the end belongs to. A step of 0 has no ends.
RowQuotient runEnd(Fixed start, Fixed rowStep, Fixed step, Fixed edge) {
    if (step > 0) return RowQuotient(edge - start + step - 1, -rowStep, step);
    if (step < 0) return RowQuotient(start - edge, rowStep, -step);
    return RowQuotient(0, 0, 1);
}

} // namespace

CoordinateRun::CoordinateRun(Fixed start, Fixed rowStep, Fixed step, Fixed low, Fixed high)
    : stepped_(step != 0), value_(start), rowStep_(rowStep), low_(low), high_(high),
      first_(runEnd(start, rowStep, step, step > 0 ? low : high)),
      end_(runEnd(start, rowStep, step, step > 0 ? high : low)), offset_(step < 0 ? 1 : 0) {}

PixelRun CoordinateRun::run(int count) const {
    if (!stepped_) return value_ >= low_ && value_ < high_ ? PixelRun{0, count} : PixelRun{0, 0};
    const Fixed first = std::clamp<Fixed>(first_.value() + offset_, 0, count);
    const Fixed end = std::clamp<Fixed>(end_.value() + offset_, first, count);
    return {static_cast<int>(first), static_cast<int>(end)};
}

void CoordinateRun::next() {
    value_ += rowStep_;
    first_.next();
    end_.next();
}

RowScan::RowScan(gxCanvas& dest, gxCanvas& source, const CanvasMatrix& m, int handleX, int handleY,
                 bool filter)
    : RowScan(dest.getWidth(), startOf(dest, source, m, handleX, handleY, filter)) {}

RowScan::RowScan(int width, const Start& start)
    : width_(width), samples_(start.first), rowStepU_(start.rowStepU), rowStepV_(start.rowStepV),
      u_(start.first.u, start.rowStepU, start.first.du, start.low, start.width),
      v_(start.first.v, start.rowStepV, start.first.dv, start.low, start.height) {}

PixelRun RowScan::inside() const {
    const PixelRun u = u_.run(width_), v = v_.run(width_);
    const int first = std::max(u.first, v.first);
    return {first, std::max(first, std::min(u.end, v.end))};
}

void RowScan::next() {
    samples_.u += rowStepU_;
    samples_.v += rowStepV_;
    u_.next();
    v_.next();
}

} // namespace transform_samples
