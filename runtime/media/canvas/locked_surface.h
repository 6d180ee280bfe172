#pragma once

#include "media/canvas/pixel_format.h"
#include "platform/surface/surface.h"

#include <cstdint>

// A surface locked whole for the life of this object, with a pixel format for its
// pixels: the temporary format of the surface utilities.
class LockedSurface {
public:
    explicit LockedSurface(PixelSurface& surface) : surface_(surface), format_(surface.format()) {
        locked_ = surface.lock(bits_);
    }
    ~LockedSurface() {
        if (locked_) surface_.unlock();
    }
    LockedSurface(const LockedSurface&) = delete;
    LockedSurface& operator=(const LockedSurface&) = delete;

    bool locked() const { return locked_; }
    const gxPixelFormat& format() const { return format_; }
    int width() const { return surface_.width(); }
    int pitch() const { return bits_.pitch; }

    uint8_t* at(int x, int y) const {
        return bits_.bits + y * bits_.pitch + x * format_.bytesPerPixel;
    }
    uint32_t point(int x, int y) const { return format_.point(at(x, y)); }
    void plot(int x, int y, uint32_t argb) const { format_.plot(at(x, y), argb); }

private:
    PixelSurface& surface_;
    gxPixelFormat format_;
    LockedBits bits_;
    bool locked_ = false;
};
