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

bool findCubeFaces(Surface& root, Surface* faces[6]) {
    for (int i = 0; i < 6; ++i) {
        faces[i] = root.cubeFace(cubeFaceOrder[i]);
        if (!faces[i]) return false;
    }
    return true;
}

} // namespace

gxCanvas::gxCanvas(GraphicsStore* graphics, std::shared_ptr<Surface> surface, int flags)
    : flags(flags), graphics(graphics), surface(std::move(surface)) {
    currentSurface = this->surface.get();
    if ((flags & canvasCubeMap) && findCubeFaces(*currentSurface, cubeFaces)) {
        currentSurface = cubeFaces[1];
    } else {
        std::fill(std::begin(cubeFaces), std::end(cubeFaces), nullptr);
    }

    bounds = currentSurface->bounds();
    format.setFormat(currentSurface->format());
    maskRowWords = (bounds.right + 31) / 32 + 1;

    colorArgb = 0xFFFFFFFF;
    color = format.toPixel(0xFFFFFFFF);
    maskColor = 0;
    clsColor = format.toPixel(0xFF000000);
    font = graphics ? graphics->getDefaultFont() : nullptr;
    viewport = bounds;

    if (flags & canvasTexture) buildMipmaps(*currentSurface);
}

gxCanvas::~gxCanvas() {
    if (lockCount) currentSurface->unlock();
    if (zbuffer) currentSurface->detachDepthBuffer();
}

Surface* gxCanvas::getTexSurface() {
    if (modCount != mipModCount) {
        buildMipmaps(*currentSurface);
        mipModCount = modCount;
    }
    return surface.get();
}

void gxCanvas::setColor(uint32_t argb) {
    colorArgb = argb | 0xFF000000;
    color = format.toPixel(colorArgb);
}

void gxCanvas::setClsColor(uint32_t argb) { clsColor = format.toPixel(argb | 0xFF000000); }

void gxCanvas::setMask(uint32_t argb) {
    const uint32_t pixel = format.toPixel(argb);
    // The collision masks were built against the old colour.
    if (pixel != maskColor) masks.clear();
    maskColor = pixel;
}

void gxCanvas::setOrigin(int x, int y) {
    originX = x;
    originY = y;
}

void gxCanvas::getOrigin(int* x, int* y) const {
    *x = originX;
    *y = originY;
}

void gxCanvas::setHandle(int x, int y) {
    handleX = x;
    handleY = y;
}

void gxCanvas::getHandle(int* x, int* y) const {
    *x = handleX;
    *y = handleY;
}

void gxCanvas::setViewport(int x, int y, int w, int h) {
    const long long right = 1LL * x + w;
    const long long bottom = 1LL * y + h;
    CanvasRect cut;
    cut.left = std::max(x, bounds.left);
    cut.top = std::max(y, bounds.top);
    cut.right = static_cast<int>(std::min<long long>(right, bounds.right));
    cut.bottom = static_cast<int>(std::min<long long>(bottom, bounds.bottom));
    viewport = cut.empty() ? CanvasRect{} : cut;
}

void gxCanvas::getViewport(int* x, int* y, int* w, int* h) const {
    *x = viewport.left;
    *y = viewport.top;
    *w = viewport.right - viewport.left;
    *h = viewport.bottom - viewport.top;
}

bool gxCanvas::lock() {
    if (lockCount++ == 0) {
        LockedBits locked;
        if (!currentSurface->lock(locked)) {
            --lockCount;
            return false;
        }
        pitch = locked.pitch;
        lockedBits = locked.bits;
        lockModCount = modCount;
    }
    return true;
}

void gxCanvas::unlock() {
    if (lockCount == 0) return;
    if (lockCount == 1) {
        // Changes made under the lock are not tracked by rectangle: rebuild every mask.
        if (!masks.empty() && modCount != lockModCount) updateBitMask(bounds);
        currentSurface->unlock();
        lockedBits = nullptr;
    }
    --lockCount;
}

void gxCanvas::setPixel(int x, int y, uint32_t argb) {
    const long long px = 1LL * x + originX;
    const long long py = 1LL * y + originY;
    if (px < viewport.left || px >= viewport.right || py < viewport.top || py >= viewport.bottom)
        return;
    if (!lock()) return;
    format.plot(pixelAddress(static_cast<int>(px), static_cast<int>(py)), argb);
    ++modCount;
    unlock();
}

uint32_t gxCanvas::getPixel(int x, int y) {
    const long long px = 1LL * x + originX;
    const long long py = 1LL * y + originY;
    if (px < viewport.left || px >= viewport.right || py < viewport.top || py >= viewport.bottom)
        return getMask();
    if (!lock()) return getMask();
    const uint32_t argb = format.point(pixelAddress(static_cast<int>(px), static_cast<int>(py)));
    unlock();
    return argb;
}

// The fast variants trust their caller for speed, but an unlocked canvas or a point
// outside the surface would reach memory that is not the canvas's: those do nothing.
void gxCanvas::setPixelFast(int x, int y, uint32_t argb) {
    if (!lockedBits || x < 0 || y < 0 || x >= bounds.right || y >= bounds.bottom) return;
    format.plot(pixelAddress(x, y), argb);
    ++modCount;
}

uint32_t gxCanvas::getPixelFast(int x, int y) const {
    if (!lockedBits || x < 0 || y < 0 || x >= bounds.right || y >= bounds.bottom)
        return getMask();
    return format.point(pixelAddress(x, y));
}

void gxCanvas::copyPixelFast(int x, int y, gxCanvas* src, int sx, int sy) {
    if (!lockedBits || !src->lockedBits || x < 0 || y < 0 || x >= bounds.right ||
        y >= bounds.bottom || sx < 0 || sy < 0 || sx >= src->bounds.right ||
        sy >= src->bounds.bottom)
        return;
    const uint8_t* from = src->pixelAddress(sx, sy);
    uint8_t* to = pixelAddress(x, y);
    if (src->format.surfaceFormat() == format.surfaceFormat()) {
        const int bytes = format.getDepth() / 8;
        if (bytes < 2 || bytes > 4) return;
        std::memcpy(to, from, bytes);
    } else {
        format.plot(to, src->format.point(from));
    }
    ++modCount;
}

void gxCanvas::copyPixel(int x, int y, gxCanvas* src, int sx, int sy) {
    const long long px = 1LL * x + originX;
    const long long py = 1LL * y + originY;
    const long long spx = 1LL * sx + src->originX;
    const long long spy = 1LL * sy + src->originY;
    if (px < viewport.left || px >= viewport.right || py < viewport.top || py >= viewport.bottom)
        return;
    const CanvasRect& sv = src->viewport;
    if (spx < sv.left || spx >= sv.right || spy < sv.top || spy >= sv.bottom) return;
    if (!lock()) return;
    if (src->lock()) {
        copyPixelFast(static_cast<int>(px), static_cast<int>(py), src, static_cast<int>(spx),
                      static_cast<int>(spy));
        src->unlock();
    }
    unlock();
}
