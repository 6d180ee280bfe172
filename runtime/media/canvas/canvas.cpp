/*
 * The constructor picks the surface to draw on (face 1 of a cube map when all six faces are found)
 * and derives bounds, format and mask row width from it. Pixel access goes through a counted lock:
 * only the first lock maps the bits and records modCount_. Only the last unlock decides whether
 * the collision masks need a full rebuild. Each write bumps modCount_, which also tells
 * getTexSurface when mipmaps are stale. Program coordinates are widened to 64 bits before the
 * origin is added, so extreme values are rejected rather than wrapped.
 */
#include "media/canvas/canvas.h"

#include "media/canvas/canvas_flags.h"
#include "media/canvas/mipmaps.h"
#include "media/graphics/graphics_store.h"

#include <algorithm>
#include <cstring>

namespace {

// Where each canvas face index lies on the cube surface.
constexpr CubeFace cubeFaceOrder[6] = {CubeFace::NegativeX, CubeFace::PositiveZ,
                                       CubeFace::PositiveX, CubeFace::NegativeZ,
                                       CubeFace::PositiveY, CubeFace::NegativeY};

// Stops at the first missing face, possibly leaving earlier entries set; the constructor then
// clears them all.
bool findCubeFaces(PixelSurface& root, PixelSurface* faces[6]) {
    for (int i = 0; i < 6; ++i) {
        faces[i] = root.cubeFace(cubeFaceOrder[i]);
        if (!faces[i]) return false;
    }
    return true;
}

} // namespace

gxCanvas::gxCanvas(GraphicsStore* graphics, std::shared_ptr<PixelSurface> surface, int flags)
    : flags_(flags), graphics_(graphics), surface_(std::move(surface)) {
    currentSurface_ = surface_.get();
    // A cube-map flag without all six faces falls back to drawing on the root surface, with no
    // faces recorded.
    if ((flags & canvasCubeMap) && findCubeFaces(*currentSurface_, cubeFaces_)) {
        // Index 1 is the +Z face in the order table.
        currentSurface_ = cubeFaces_[1];
    } else {
        std::fill(std::begin(cubeFaces_), std::end(cubeFaces_), nullptr);
    }

    bounds_ = currentSurface_->bounds();
    format_.setFormat(currentSurface_->format());
    // For a width of 100, (100 + 31) / 32 = 4 words, plus 1, gives 5 words per mask row.
    maskRowWords_ = (bounds_.right + 31) / 32 + 1;

    colorArgb_ = 0xFFFFFFFF;
    color_ = format_.toPixel(0xFFFFFFFF);
    maskColor_ = 0;
    clsColor_ = format_.toPixel(0xFF000000);
    font_ = graphics ? graphics->getDefaultFont() : nullptr;
    viewport_ = bounds_;

    // Both counters start at 0, so getTexSurface rebuilds nothing until the canvas changes.
    if (flags & canvasTexture) buildMipmaps(*currentSurface_);
}

gxCanvas::~gxCanvas() {
    if (lockCount_) currentSurface_->unlock();
    if (zbuffer_) currentSurface_->detachDepthBuffer();
}

PixelSurface* gxCanvas::getTexSurface() {
    // Any change since the last build triggers a rebuild; the root surface is returned even when a
    // cube face is current.
    if (modCount_ != mipModCount_) {
        buildMipmaps(*currentSurface_);
        mipModCount_ = modCount_;
    }
    return surface_.get();
}

void gxCanvas::setColor(uint32_t argb) {
    // Alpha is forced opaque; colorArgb_ keeps the ARGB form beside the converted pixel.
    colorArgb_ = argb | 0xFF000000;
    color_ = format_.toPixel(colorArgb_);
}

void gxCanvas::setClsColor(uint32_t argb) { clsColor_ = format_.toPixel(argb | 0xFF000000); }

void gxCanvas::setMask(uint32_t argb) {
    // Unlike the other colours, the mask keeps the alpha it is given.
    const uint32_t pixel = format_.toPixel(argb);
    // The collision masks were built against the old colour.
    if (pixel != maskColor_) masks_.clear();
    maskColor_ = pixel;
}

void gxCanvas::setOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
}

void gxCanvas::getOrigin(int* x, int* y) const {
    *x = originX_;
    *y = originY_;
}

void gxCanvas::setHandle(int x, int y) {
    handleX_ = x;
    handleY_ = y;
}

void gxCanvas::getHandle(int* x, int* y) const {
    *x = handleX_;
    *y = handleY_;
}

void gxCanvas::setViewport(int x, int y, int w, int h) {
    // With bounds 640x480, setViewport(-20, 10, 100, 1000) gives left 0, top 10, right 80 and
    // bottom 480.
    const long long right = 1LL * x + w;
    const long long bottom = 1LL * y + h;
    CanvasRect cut;
    cut.left = std::max(x, bounds_.left);
    cut.top = std::max(y, bounds_.top);
    // An edge far outside the int range must not wrap back into the canvas on the cast.
    cut.right = static_cast<int>(std::clamp<long long>(right, bounds_.left, bounds_.right));
    cut.bottom = static_cast<int>(std::clamp<long long>(bottom, bounds_.top, bounds_.bottom));
    // An empty cut becomes an all-zero rectangle, against which every point test fails.
    viewport_ = cut.empty() ? CanvasRect{} : cut;
}

void gxCanvas::getViewport(int* x, int* y, int* w, int* h) const {
    *x = viewport_.left;
    *y = viewport_.top;
    *w = viewport_.right - viewport_.left;
    *h = viewport_.bottom - viewport_.top;
}

bool gxCanvas::lock() {
    // Nested locks only count; the surface is mapped once.
    if (lockCount_++ == 0) {
        LockedBits locked;
        if (!currentSurface_->lock(locked)) {
            // Undoing the count means a later lock tries again and unlock never unlocks an
            // unmapped surface.
            --lockCount_;
            return false;
        }
        pitch_ = locked.pitch;
        lockedBits_ = locked.bits;
        // unlock compares against this snapshot to see whether anything changed under the lock.
        lockModCount_ = modCount_;
    }
    return true;
}

void gxCanvas::unlock() {
    // An unbalanced unlock is ignored.
    if (lockCount_ == 0) return;
    if (lockCount_ == 1) {
        // Changes made under the lock are not tracked by rectangle: rebuild every mask.
        if (!masks_.empty() && modCount_ != lockModCount_) updateBitMask(bounds_);
        currentSurface_->unlock();
        lockedBits_ = nullptr;
    }
    --lockCount_;
}

void gxCanvas::setPixel(int x, int y, uint32_t argb) {
    // Adding in 64 bits keeps INT_MAX plus an origin of 1 from wrapping into the canvas.
    const long long px = 1LL * x + originX_;
    const long long py = 1LL * y + originY_;
    if (px < viewport_.left || px >= viewport_.right || py < viewport_.top ||
        py >= viewport_.bottom)
        return;
    if (!lock()) return;
    format_.plot(pixelAddress(static_cast<int>(px), static_cast<int>(py)), argb);
    // The count changes while the lock is held, so an outermost unlock sees the change and
    // rebuilds the masks.
    ++modCount_;
    unlock();
}

uint32_t gxCanvas::getPixel(int x, int y) {
    const long long px = 1LL * x + originX_;
    const long long py = 1LL * y + originY_;
    if (px < viewport_.left || px >= viewport_.right || py < viewport_.top ||
        py >= viewport_.bottom)
        return getMask();
    if (!lock()) return getMask();
    const uint32_t argb = format_.point(pixelAddress(static_cast<int>(px), static_cast<int>(py)));
    unlock();
    return argb;
}

void gxCanvas::copyPixelFast(int x, int y, gxCanvas* src, int sx, int sy) {
    // Both canvases must already be locked, and the points are raw surface coordinates.
    if (!fastPointInside(x, y) || !src->fastPointInside(sx, sy)) return;
    const uint8_t* from = src->pixelAddress(sx, sy);
    uint8_t* to = pixelAddress(x, y);
    if (src->format_.surfaceFormat() == format_.surfaceFormat()) {
        const int bytes = format_.getDepth() / 8;
        if (bytes < 2 || bytes > 4) return;
        // Equal formats copy the pixel's bytes without converting them.
        std::memcpy(to, from, bytes);
    } else {
        // Different formats go through ARGB: read in the source's format, written in this one's.
        format_.plot(to, src->format_.point(from));
    }
    ++modCount_;
}

void gxCanvas::copyPixel(int x, int y, gxCanvas* src, int sx, int sy) {
    const long long px = 1LL * x + originX_;
    const long long py = 1LL * y + originY_;
    const long long spx = 1LL * sx + src->originX_;
    const long long spy = 1LL * sy + src->originY_;
    if (px < viewport_.left || px >= viewport_.right || py < viewport_.top ||
        py >= viewport_.bottom)
        return;
    const CanvasRect& sv = src->viewport_;
    // Each point is checked against its own canvas's origin and viewport.
    if (spx < sv.left || spx >= sv.right || spy < sv.top || spy >= sv.bottom) return;
    if (!lock()) return;
    // If the source cannot be locked, nothing is copied, but this canvas is still unlocked below.
    if (src->lock()) {
        copyPixelFast(static_cast<int>(px), static_cast<int>(py), src, static_cast<int>(spx),
                      static_cast<int>(spy));
        src->unlock();
    }
    unlock();
}
