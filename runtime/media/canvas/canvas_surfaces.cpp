/*
 * Manages the pixel surfaces behind a canvas: switching the face of a cube map, attaching a depth
 * buffer of the canvas's size, and keeping a system-memory copy that restore writes back once.
 */
#include "media/canvas/canvas.h"

#include "media/canvas/canvas_flags.h"
#include "media/canvas/mipmaps.h"
#include "media/graphics/graphics_store.h"

void gxCanvas::setCubeFace(int face) {
    // A lock holds the current face's pixels: switching under it would write to one face
    // and unlock another.
    if (face < 0 || face > 5 || !cubeFaces_[face] || lockCount_ > 0) return;
    // The face drawn on so far keeps its mipmaps current before another takes over.
    if (modCount_ != mipModCount_) {
        buildMipmaps(*currentSurface_);
        mipModCount_ = modCount_;
    }
    currentSurface_ = cubeFaces_[face];
}

bool gxCanvas::attachZBuffer() {
    // Attaching twice keeps the first buffer.
    if (zbuffer_) return true;
    if (!graphics_) return false;
    SurfaceRequest request{bounds_.right, bounds_.bottom, graphics_->settings().depthBufferFormat,
                           surfaceDepthBuffer};
    std::shared_ptr<PixelSurface> depth = PixelSurface::create(request);
    // On failure zbuffer_ stays null, so a later call tries again.
    if (!depth || !currentSurface_->attachDepthBuffer(depth)) return false;
    zbuffer_ = depth.get();
    return true;
}

void gxCanvas::releaseZBuffer() {
    if (!zbuffer_) return;
    currentSurface_->detachDepthBuffer();
    zbuffer_ = nullptr;
}

void gxCanvas::backup() {
    // Cube maps are never backed up, and restore skips them as well.
    if (flags_ & canvasCubeMap) return;
    // The old copy is dropped first, so a failed copy leaves no backup rather than a stale one.
    backupSurface_.reset();
    // A surface already in system memory gets no copy.
    if (currentSurface_->caps() & surfaceSystemMemory) return;
    SurfaceRequest request{bounds_.right, bounds_.bottom, currentSurface_->format(),
                           surfaceSystemMemory};
    std::shared_ptr<PixelSurface> copy = PixelSurface::create(request);
    if (!copy || !copy->blit(bounds_, *currentSurface_, bounds_, nullptr)) return;
    backupSurface_ = std::move(copy);
}

void gxCanvas::restore() {
    if ((flags_ & canvasCubeMap) || !backupSurface_) return;
    currentSurface_->blit(bounds_, *backupSurface_, bounds_, nullptr);
    // The copy is used once: a second restore needs another backup.
    backupSurface_.reset();
}
