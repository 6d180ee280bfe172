#include "media/canvas/canvas.h"

#include "media/canvas/canvas_flags.h"
#include "media/canvas/mipmaps.h"
#include "media/graphics/graphics_store.h"

void gxCanvas::setCubeFace(int face) {
    // A lock holds the current face's pixels: switching under it would write to one face
    // and unlock another.
    if (face < 0 || face > 5 || !cubeFaces[face] || lockCount > 0) return;
    // The face drawn on so far keeps its mipmaps current before another takes over.
    if (modCount != mipModCount) {
        buildMipmaps(*currentSurface);
        mipModCount = modCount;
    }
    currentSurface = cubeFaces[face];
}

bool gxCanvas::attachZBuffer() {
    if (zbuffer) return true;
    if (!graphics) return false;
    SurfaceRequest request{bounds.right, bounds.bottom, graphics->settings().depthBufferFormat,
                           surfaceDepthBuffer};
    std::shared_ptr<Surface> depth = Surface::create(request);
    if (!depth || !currentSurface->attachDepthBuffer(depth)) return false;
    zbuffer = depth.get();
    return true;
}

void gxCanvas::releaseZBuffer() {
    if (!zbuffer) return;
    currentSurface->detachDepthBuffer();
    zbuffer = nullptr;
}

void gxCanvas::backup() {
    if (flags & canvasCubeMap) return;
    backupSurface.reset();
    if (currentSurface->caps() & surfaceSystemMemory) return;
    SurfaceRequest request{bounds.right, bounds.bottom, currentSurface->format(),
                           surfaceSystemMemory};
    std::shared_ptr<Surface> copy = Surface::create(request);
    if (!copy || !copy->blit(bounds, *currentSurface, bounds, nullptr)) return;
    backupSurface = std::move(copy);
}

void gxCanvas::restore() {
    if ((flags & canvasCubeMap) || !backupSurface) return;
    currentSurface->blit(bounds, *backupSurface, bounds, nullptr);
    backupSurface.reset();
}
