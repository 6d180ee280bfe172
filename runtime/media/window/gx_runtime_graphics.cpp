#include "media/window/gx_runtime.h"

#include "media/canvas/canvas.h"
#include "media/input/gx_input.h"
#include "platform/surface/surface.h"

#include <string>

namespace {

// Windowed modes show what is drawn on the front buffer within this time.
constexpr int repaintPeriod = 100;

// What a flip reports when a buffer is locked: the code display drivers give for a busy
// surface.
constexpr int surfaceBusyCode = 430;

std::shared_ptr<PixelSurface> displaySurface(int width, int height, const SurfaceFormat& format) {
    return PixelSurface::create(SurfaceRequest{width, height, format, 0});
}

} // namespace

PresentedGraphics* gxRuntime::openGraphics(int width, int height, int depth, int driver, int flags,
                                           GraphicsMaker make) {
    if (graphics_) return nullptr;
    busy_ = true;
    const bool windowed = flags & graphicsWindowed;
    if (windowed) driver = 0;
    if (driver >= 0 && size_t(driver) < drivers_.size()) {
        currentDriver_ = &drivers_[driver];
        graphics_ = windowed ? openWindowed(width, height, flags, make)
                             : openFullScreen(width, height, depth, flags, make);
    }
    if (!graphics_) currentDriver_ = nullptr;
    busy_ = false;
    return graphics_;
}

// The requested depth is not used: a window shows the desktop's format.
PresentedGraphics* gxRuntime::openWindowed(int width, int height, int flags, GraphicsMaker make) {
    std::shared_ptr<PixelSurface> surface = displaySurface(width, height, desktop_.format);
    if (!surface) return nullptr;
    startRepaintTimer();
    graphics_ = make(this, surface, surface, flags & graphics3D);
    const bool scaled = flags & graphicsScaled;
    graphicsMode_ = scaled ? windowedScaledMode : windowedMode;
    // The scaled mode stretches the buffer over the window as it is.
    const Extent client = scaled ? clientExtent() : Extent{width, height};
    window_.showWindowed(client.width, client.height, scaled);
    return graphics_;
}

// Full screen covers the desktop and stretches the buffers over it, so any offered mode
// can be had. Its front buffer is not the screen itself: the repaint timer runs here as
// in a window, to show what is drawn on the front buffer directly.
PresentedGraphics* gxRuntime::openFullScreen(int width, int height, int depth, int flags,
                                             GraphicsMaker make) {
    const bool threeD = flags & graphics3D;
    const int modeDepth = currentDriver_->fullScreenDepth(width, height, depth, threeD);
    if (!modeDepth) return nullptr;
    const SurfaceFormat format = displayFormat(modeDepth);
    std::shared_ptr<PixelSurface> front = displaySurface(width, height, format);
    std::shared_ptr<PixelSurface> back = displaySurface(width, height, format);
    if (!front || !back) return nullptr;

    savedPlacement_ = window_.placement();
    cursor_.show(false);
    window_.showFullScreen();
    startRepaintTimer();
    graphics_ = make(this, front, back, threeD);
    graphicsMode_ = fullScreenMode;
    window_.warpPointer(0, 0);
    if (input_) {
        if (useDirectInput_) useDirectInput_ = input_->acquire();
        input_->reset();
    }
    return graphics_;
}

void gxRuntime::startRepaintTimer() {
    lastPainted_ = 0;
    repaintTimer_ = std::make_unique<PeriodicTimer>(repaintPeriod, [this] {
        if (!repaintPending_.exchange(true)) postMessage(repaintRequest);
    });
}

void gxRuntime::closeGraphics(PresentedGraphics* graphics) {
    if (!graphics || graphics != graphics_) return;
    busy_ = true;
    if (input_) {
        if (graphicsMode_ == fullScreenMode && useDirectInput_) input_->unacquire();
        input_->reset();
    }
    repaintTimer_.reset();
    delete graphics_;
    graphics_ = nullptr;
    currentDriver_ = nullptr;
    if (graphicsMode_ == fullScreenMode) {
        cursor_.show(true);
        window_.restorePlacement(savedPlacement_);
    }
    graphicsMode_ = noGraphicsMode;
    busy_ = false;
}

void gxRuntime::flip(bool vwait) {
    if (!graphics_) return;
    if (vwait) graphics_->vwait();
    if (graphicsMode_ == fullScreenMode) {
        flipFullScreen();
        return;
    }
    graphics_->getFrontCanvas()->setModified(graphics_->getBackCanvas()->getModified());
    repaintIfChanged();
}

// The buffers exchange their pixels: both canvases changed, and the new front one is
// shown at once. A locked buffer cannot flip; the program goes on without the frame.
void gxRuntime::flipFullScreen() {
    gxCanvas* front = graphics_->getFrontCanvas();
    gxCanvas* back = graphics_->getBackCanvas();
    if (!front->getSurface()->flip(*back->getSurface())) {
        debugLog(("Flip Failed! Return code:" + std::to_string(surfaceBusyCode)).c_str());
        return;
    }
    front->damage(front->getSurface()->bounds());
    back->damage(back->getSurface()->bounds());
    lastPainted_ = front->getModified();
    paint();
}

void gxRuntime::repaintIfChanged() {
    if (!graphics_) return;
    const int count = graphics_->getFrontCanvas()->getModified();
    if (count == lastPainted_) return;
    lastPainted_ = count;
    paint();
}

// The plain window shows the buffer pixel for pixel from its top-left corner; the scaled
// window and full screen stretch the whole buffer over the window.
void gxRuntime::paint() {
    if (!graphics_) return;
    PixelSurface& front = *graphics_->getFrontCanvas()->getSurface();
    if (graphicsMode_ == windowedMode) {
        const Extent client = clientExtent();
        window_.present(front, SurfaceRect{0, 0, client.width, client.height}, false);
    } else {
        window_.present(front, front.bounds(), true);
    }
}
