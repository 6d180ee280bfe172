/*
 * Opens and closes the run's one graphics object, switching the window between windowed, scaled
 * and full-screen presentation. busy_ is set for the length of each switch. Full screen saves the
 * window placement and hides the cursor; closeGraphics restores both only when closing that mode.
 * Input is reset when full screen opens and on every close.
 */
#include "gx_runtime.h"

#include "media/graphics/gx_graphics.h"
#include "media/input/gx_input.h"

gxGraphics* gxRuntime::openGraphics(int width, int height, int, int, int flags) {
    // A second open while one exists returns null.
    if (graphics_) return nullptr;
    busy_ = true;
    if (flags & graphicsWindowed) {
        const bool scaled = flags & graphicsScaled;
        graphics_ = new gxGraphics(width, height);
        graphicsMode_ = scaled ? windowedScaledMode : windowedMode;
        // The scaled mode stretches the buffer over the window as it is.
        const Extent client = scaled ? clientExtent() : Extent{width, height};
        window_.showWindowed(client.width, client.height, scaled);
    } else {
        savedPlacement_ = window_.placement();
        cursor_.show(false);
        graphics_ = new gxGraphics(width, height);
        window_.showFullScreen();
        graphicsMode_ = fullScreenMode;
        window_.warpPointer(0, 0);
        if (input_) {
            // A failed acquire turns useDirectInput_ off, so closeGraphics then skips unacquire.
            if (useDirectInput_) useDirectInput_ = input_->acquire();
            input_->reset();
        }
    }
    busy_ = false;
    return graphics_;
}

void gxRuntime::closeGraphics(gxGraphics* graphics) {
    // A null pointer, or a graphics object other than the open one, is ignored.
    if (!graphics || graphics != graphics_) return;
    busy_ = true;
    if (input_) {
        if (graphicsMode_ == fullScreenMode && useDirectInput_) input_->unacquire();
        input_->reset();
    }
    delete graphics_;
    graphics_ = nullptr;
    // graphicsMode_ still holds the mode being closed here; it is cleared only below.
    if (graphicsMode_ == fullScreenMode) {
        cursor_.show(true);
        window_.restorePlacement(savedPlacement_);
    }
    graphicsMode_ = noGraphicsMode;
    busy_ = false;
}
