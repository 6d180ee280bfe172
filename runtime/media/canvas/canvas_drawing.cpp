#include "media/canvas/canvas.h"

#include "media/canvas/font.h"
#include "media/canvas/surface_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Program coordinates may be anything; rectangles are built in 64 bits and kept in a
// range where their edges can still be added to without overflow.
int clampCoordinate(long long value) {
    constexpr long long limit = 1LL << 30;
    return static_cast<int>(std::max(-limit, std::min(limit, value)));
}

CanvasRect makeRect(long long x, long long y, long long w, long long h) {
    return {clampCoordinate(x), clampCoordinate(y), clampCoordinate(x + w), clampCoordinate(y + h)};
}

CanvasRect intersect(const CanvasRect& a, const CanvasRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// A blit's rectangles before clipping: kept wide so that huge sizes or positions clip
// exactly and the two rectangles never drift apart in size.
struct WideRect {
    long long left, top, right, bottom;
};

WideRect wideRect(long long x, long long y, long long w, long long h) {
    return {x, y, x + w, y + h};
}

// Cuts dest to the clip rectangle and moves the edges of the paired rectangle by the
// same amounts, so that both keep one size.
void clipBlitRects(WideRect& dest, const CanvasRect& clip, WideRect& paired) {
    if (dest.left < clip.left) {
        paired.left += clip.left - dest.left;
        dest.left = clip.left;
    }
    if (dest.top < clip.top) {
        paired.top += clip.top - dest.top;
        dest.top = clip.top;
    }
    if (dest.right > clip.right) {
        paired.right -= dest.right - clip.right;
        dest.right = clip.right;
    }
    if (dest.bottom > clip.bottom) {
        paired.bottom -= dest.bottom - clip.bottom;
        dest.bottom = clip.bottom;
    }
}

// A clipped rectangle lies inside a surface, so it fits the canvas's coordinates.
CanvasRect narrowRect(const WideRect& r) {
    return {clampCoordinate(r.left), clampCoordinate(r.top), clampCoordinate(r.right),
            clampCoordinate(r.bottom)};
}

// floor, kept in the coordinate range (an oval may be given any size).
int floorToInt(float value) {
    constexpr float limit = 1 << 30;
    return static_cast<int>(std::floor(std::max(-limit, std::min(limit, value))));
}

// Half the width of an oval's row, whose centre lies d rows from the oval's middle.
float halfWidth(float halfH, float ratio, float d) {
    return std::sqrt(std::max(0.0f, halfH * halfH - d * d)) * ratio;
}

unsigned long long magnitude(long long value) {
    return value < 0 ? 0 - static_cast<unsigned long long>(value) : value;
}

// a * b / c truncated toward zero, where |a| <= |c| so that the quotient is no larger
// than b. End points billions of pixels apart make products wider than 64 bits: the
// product is formed in 16-bit digits and divided digit by digit (magnitudes stay far
// below 2^47, so a remainder shifted by one digit still fits).
long long scaledQuotient(long long a, long long b, long long c) {
    const unsigned long long ua = magnitude(a), ub = magnitude(b), uc = magnitude(c);
    unsigned long long digits[8] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digits[i + j] += (ua >> 16 * i & 0xFFFF) * (ub >> 16 * j & 0xFFFF);
    for (int k = 0; k < 7; ++k) {
        digits[k + 1] += digits[k] >> 16;
        digits[k] &= 0xFFFF;
    }
    unsigned long long quotient = 0, remainder = 0;
    for (int k = 7; k >= 0; --k) {
        remainder = remainder << 16 | digits[k];
        quotient = quotient << 16 | remainder / uc;
        remainder %= uc;
    }
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    return negative ? -static_cast<long long>(quotient) : static_cast<long long>(quotient);
}

enum OutCode : int { below = 1, above = 2, rightOf = 4, leftOf = 8 };

int outCode(long long x, long long y, const CanvasRect& v) {
    int code = 0;
    if (y > v.bottom - 1) code |= below;
    if (y < v.top) code |= above;
    if (x > v.right - 1) code |= rightOf;
    if (x < v.left) code |= leftOf;
    return code;
}

// Cohen-Sutherland against the viewport, right and bottom edges inclusive at right - 1
// and bottom - 1; false when nothing of the line is inside.
bool clipLine(long long& x1, long long& y1, long long& x2, long long& y2, const CanvasRect& v) {
    for (;;) {
        const int code1 = outCode(x1, y1, v);
        const int code2 = outCode(x2, y2, v);
        if (!code1 && !code2) return true;
        if (code1 & code2) return false;
        const int code = code1 ? code1 : code2;
        const long long dx = x2 - x1;
        const long long dy = y2 - y1;
        long long x, y;
        if (code & below) {
            y = v.bottom - 1;
            x = x1 + scaledQuotient(v.bottom - 1 - y1, dx, dy);
        } else if (code & above) {
            y = v.top;
            x = x1 + scaledQuotient(v.top - y1, dx, dy);
        } else if (code & rightOf) {
            x = v.right - 1;
            y = y1 + scaledQuotient(v.right - 1 - x1, dy, dx);
        } else {
            x = v.left;
            y = y1 + scaledQuotient(v.left - x1, dy, dx);
        }
        if (code == code1) {
            x1 = x;
            y1 = y;
        } else {
            x2 = x;
            y2 = y;
        }
    }
}

// Bresenham's walk of count pixels, all of one value: each step moves along the major
// axis, and along the minor axis too when the error turns non-negative.
struct LineWalk {
    int count, majorStep, minorStep, errorAdd, errorSub, error;
};

template <int Bytes> void walkLine(uint8_t* at, LineWalk walk, uint32_t pixel) {
    for (int n = 1;; ++n) {
        std::memcpy(at, &pixel, Bytes);
        if (n == walk.count) return;
        walk.error += walk.errorAdd;
        if (walk.error >= 0) {
            at += walk.minorStep;
            walk.error -= walk.errorSub;
        }
        at += walk.majorStep;
    }
}

} // namespace

void gxCanvas::fillRect(const CanvasRect& r, uint32_t pixel) { currentSurface_->fill(r, pixel); }

void gxCanvas::updateMasksOver(const CanvasRect& r) {
    if (!masks_.empty()) updateBitMask(r);
}

void gxCanvas::cls() {
    if (!viewport_.empty()) fillRect(viewport_, clsColor_);
    ++modCount_;
    updateMasksOver(viewport_);
}

void gxCanvas::plot(int x, int y) {
    const long long px = 1LL * x + originX_;
    const long long py = 1LL * y + originY_;
    if (px < viewport_.left || px >= viewport_.right || py < viewport_.top ||
        py >= viewport_.bottom)
        return;
    const CanvasRect pixel = makeRect(px, py, 1, 1);
    fillRect(pixel, color_);
    ++modCount_;
    updateMasksOver(pixel);
}

void gxCanvas::rect(int x, int y, int w, int h, bool solid) {
    const CanvasRect r = makeRect(1LL * x + originX_, 1LL * y + originY_, w, h);
    const CanvasRect clipped = intersect(r, viewport_);
    if (clipped.empty()) return;
    if (solid) {
        fillRect(clipped, color_);
    } else {
        const CanvasRect edges[4] = {{r.left, r.top, r.right, r.top + 1},
                                     {r.left, r.top, r.left + 1, r.bottom},
                                     {r.right - 1, r.top, r.right, r.bottom},
                                     {r.left, r.bottom - 1, r.right, r.bottom}};
        for (const CanvasRect& edge : edges) {
            const CanvasRect visible = intersect(edge, viewport_);
            if (!visible.empty()) fillRect(visible, color_);
        }
    }
    ++modCount_;
    updateMasksOver(clipped);
}

void gxCanvas::line(int x1, int y1, int x2, int y2) {
    long long ax = 1LL * x1 + originX_, ay = 1LL * y1 + originY_;
    long long bx = 1LL * x2 + originX_, by = 1LL * y2 + originY_;
    if (!clipLine(ax, ay, bx, by, viewport_)) return;
    drawLine(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
             static_cast<int>(by));
}

// Bresenham between two points inside the viewport, under one counted lock. Every pixel
// of a line has the colour's value, so the walk stores it without converting it again.
void gxCanvas::drawLine(int x1, int y1, int x2, int y2) {
    if (!lock()) return;
    const int bytes = format_.bytesPerPixel;
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int stepX = (x2 >= x1 ? 1 : -1) * bytes;
    const int stepY = (y2 >= y1 ? 1 : -1) * pitch_;
    const LineWalk walk = dx > dy ? LineWalk{dx + 1, stepX, stepY, 2 * dy, 2 * dx, -dx}
                                  : LineWalk{dy + 1, stepY, stepX, 2 * dx, 2 * dy, -dy};
    uint8_t* const start = pixelAddress(x1, y1);
    switch (bytes) {
    case 2: walkLine<2>(start, walk, color_); break;
    case 3: walkLine<3>(start, walk, color_); break;
    case 4: walkLine<4>(start, walk, color_); break;
    default: walkLine<1>(start, walk, color_); break;
    }
    modCount_ += walk.count;
    unlock();
}

void gxCanvas::oval(int x, int y, int w, int h, bool solid) {
    if (w <= 0 || h <= 0) return;
    const long long left = 1LL * x + originX_, top = 1LL * y + originY_;
    const CanvasRect r = makeRect(left, top, w, h);
    const CanvasRect clipped = intersect(r, viewport_);
    if (clipped.empty()) return;

    // The middle comes from the edges as given: a clamped edge would move the oval.
    const float halfH = h * 0.5f;
    const float ratio = static_cast<float>(w) / static_cast<float>(h);
    const float cx = w * 0.5f + static_cast<float>(left) + 0.5f;
    const float cy = static_cast<float>(top) + halfH - 0.5f;
    if (solid) {
        for (int row = clipped.top; row < clipped.bottom; ++row) {
            const float hw = halfWidth(halfH, ratio, row - cy);
            const int left = floorToInt(cx - hw);
            const int right = floorToInt(cx + hw);
            if (left < right && left < viewport_.right && viewport_.left < right)
                fillRect({std::max(left, viewport_.left), row, std::min(right, viewport_.right),
                          row + 1},
                         color_);
        }
    } else {
        outlineOval(r, clipped, halfH, ratio, cx, cy);
    }
    ++modCount_;
    updateMasksOver(clipped);
}

// Each half is walked from its outer row toward the middle; every row joins its ends to
// those of the row before, so steep parts of the curve stay closed. A half cut by the
// viewport starts one row outside it, a row that only seeds the joins.
void gxCanvas::outlineOval(const CanvasRect& r, const CanvasRect& clipped, float halfH, float ratio,
                           float cx, float cy) {
    const int mid = floorToInt(cy);
    // Truncated toward zero, not floored.
    const int start = cx < 0 ? -floorToInt(-cx) : floorToInt(cx);
    auto edgeRow = [&](int row, int& prevLeft, int& prevRight) {
        const float hw = halfWidth(halfH, ratio, row - cy);
        const int left = floorToInt(cx - hw);
        const int right = floorToInt(cx + hw);
        CanvasRect leftPiece{left, row, prevLeft, row + 1};
        if (prevLeft <= left) leftPiece.right = left + 1;
        CanvasRect rightPiece{prevRight, row, right, row + 1};
        if (prevRight >= right) rightPiece.left = right - 1;
        for (const CanvasRect& piece : {leftPiece, rightPiece}) {
            const CanvasRect visible = intersect(piece, viewport_);
            if (!visible.empty()) fillRect(visible, color_);
        }
        prevLeft = left;
        prevRight = right;
    };

    // Rows beyond the far edge of the clipped area draw nothing: leave them out.
    int prevLeft = start, prevRight = start;
    const int topFirst = r.top < clipped.top ? clipped.top - 1 : clipped.top;
    for (int row = topFirst; row <= std::min(mid, clipped.bottom - 1); ++row)
        edgeRow(row, prevLeft, prevRight);

    prevLeft = prevRight = start;
    const int bottomFirst = r.bottom > clipped.bottom ? clipped.bottom : clipped.bottom - 1;
    for (int row = bottomFirst; row >= std::max(mid + 1, clipped.top); --row)
        edgeRow(row, prevLeft, prevRight);
}

void gxCanvas::text(int x, int y, const std::string& text) {
    if (!font_) return;
    const long long py = 1LL * y + originY_;
    if (py >= viewport_.bottom || py + font_->getHeight() <= viewport_.top) return;
    long long px = 1LL * x + originX_;
    if (px >= viewport_.right) return;
    size_t first = 0;
    while (first < text.size()) {
        const int width = font_->getWidth(static_cast<unsigned char>(text[first]));
        if (px + width > viewport_.left) break;
        px += width;
        x += width;
        ++first;
    }
    size_t end = first;
    while (end < text.size() && px < viewport_.right) {
        px += font_->getWidth(static_cast<unsigned char>(text[end]));
        ++end;
    }
    if (end > first)
        font_->render(this, format_.toArgb(color_), x, y, text.substr(first, end - first));
}

void gxCanvas::blit(int x, int y, gxCanvas* src, int sx, int sy, int w, int h, bool solid) {
    WideRect wideDest =
        wideRect(1LL * x + originX_ - src->handleX_, 1LL * y + originY_ - src->handleY_, w, h);
    WideRect wideSource = wideRect(sx, sy, w, h);
    clipBlitRects(wideDest, viewport_, wideSource);
    clipBlitRects(wideSource, src->bounds_, wideDest);
    const CanvasRect dest = narrowRect(wideDest);
    const CanvasRect source = narrowRect(wideSource);
    if (dest.empty() || source.empty()) return;
    // Pixels are keyed by their colour alone, as the collision masks see them.
    const uint32_t maskKey = src->maskColor_ & src->currentSurface_->format().keyBits();
    const uint32_t* key = solid ? nullptr : &maskKey;
    // The blitter copies only between equal formats; text and images drawn on textures
    // of another format go through the converters.
    if (src->currentSurface_->format() == currentSurface_->format())
        currentSurface_->blit(dest, *src->currentSurface_, source, key);
    else
        blitConverted(*currentSurface_, dest, *src->currentSurface_, source, key);
    ++modCount_;
    updateMasksOver(dest);
}
