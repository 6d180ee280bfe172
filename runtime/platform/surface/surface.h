#pragma once

#include "platform/surface/keyed_runs.h"
#include "platform/surface/surface_format.h"
#include "platform/surface/surface_rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What a surface is for; a plain surface in video memory has none of these.
enum SurfaceCaps : unsigned {
    surfaceSystemMemory = 0x1, // kept in system memory: nothing to save when the display goes
    surfaceTexture = 0x2,
    surfaceManaged = 0x4,   // a texture that survives mode changes by itself
    surfaceMipmapped = 0x8, // a chain of lower levels down to 1 by 1
    surfaceCubeMap = 0x10,  // six faces, each with its own chain
    surfaceDepthBuffer = 0x20,
};

enum class CubeFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

struct SurfaceRequest {
    int width = 0;
    int height = 0;
    SurfaceFormat format;
    unsigned caps = 0;
};

// The pixels of a locked surface: the first byte of row 0, and bytes per row.
struct LockedBits {
    uint8_t* bits = nullptr;
    int pitch = 0;
};

// A display surface in memory. Fills and blits refuse (return false, change nothing)
// rectangles that are empty or reach outside a surface: callers clip first, and some
// rely on the refusal. Shared ownership stands for the reference counts of display
// surfaces: two canvases may draw on one surface. Mip levels, cube faces and an
// attached depth buffer belong to the surface they hang from.
class PixelSurface {
public:
    // Its pixels all 0. Null for a size of 0 or less, a format that cannot be stored, or
    // too little memory.
    static std::shared_ptr<PixelSurface> create(const SurfaceRequest& request);
    // A system-memory surface over pixels that someone else owns and keeps alive.
    static std::shared_ptr<PixelSurface> wrap(int width, int height, int pitch,
                                              const SurfaceFormat& format, void* bits);

    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;
    ~PixelSurface();

    int width() const { return width_; }
    int height() const { return height_; }
    int pitch() const { return pitch_; }
    const SurfaceFormat& format() const { return format_; }
    unsigned caps() const { return caps_; }
    SurfaceRect bounds() const { return {0, 0, width_, height_}; }

    // Counted: every successful lock needs one unlock; unlock below 0 does nothing.
    bool lock(LockedBits& out);
    void unlock();
    int lockCount() const { return lockCount_; }

    // Grows with every chance the pixels had to change: each lock and unlock, fill, blit
    // and flip. Equal counts mean equal pixels.
    unsigned changeCount() const { return changes_; }

    // What a device keeps of this surface (its own copy of the pixels, say); it is
    // destroyed with the surface.
    class DeviceCopy {
    public:
        virtual ~DeviceCopy() = default;
    };
    void setDeviceCopy(std::unique_ptr<DeviceCopy> copy) { deviceCopy_ = std::move(copy); }
    DeviceCopy* deviceCopy() const { return deviceCopy_.get(); }

    // Sets every pixel of the rectangle to the raw value.
    bool fill(const SurfaceRect& rect, uint32_t pixel);
    // Copies the source rectangle onto the destination rectangle of this surface,
    // stretching (nearest pixel) when their sizes differ. With a key, source pixels whose
    // colour bits (the format's keyBits) equal it are skipped; a key with other bits set
    // skips none. Both surfaces must share one format.
    bool blit(const SurfaceRect& destRect, PixelSurface& source, const SurfaceRect& sourceRect,
              const uint32_t* sourceKey);

    // Exchanges the pixels of this front surface with those of its back surface, as a
    // display flips its buffers: each keeps its size, format, mip levels and depth
    // buffer. False, and nothing changes, while either is locked, when their sizes or
    // formats differ, or when either only wraps pixels owned elsewhere.
    bool flip(PixelSurface& back);

    // The next lower mip level, or null.
    PixelSurface* mipSublevel() const { return sublevel_.get(); }
    // A face of a cube map (the surface itself is the +X face); null for other surfaces.
    PixelSurface* cubeFace(CubeFace face);

    bool attachDepthBuffer(std::shared_ptr<PixelSurface> depth);
    void detachDepthBuffer();
    PixelSurface* depthBuffer() const { return depth_.get(); }

private:
    PixelSurface(int width, int height, int pitch, const SurfaceFormat& format, unsigned caps);
    static std::unique_ptr<PixelSurface> build(int width, int height, const SurfaceFormat& format,
                                               unsigned caps);
    bool contains(const SurfaceRect& rect) const;
    // An unstretched, unkeyed copy between overlapping rectangles of this surface.
    void moveRows(const SurfaceRect& destRect, const SurfaceRect& sourceRect);
    // The runs of the pixels that a keyed copy from this surface writes, or null.
    const KeyedRuns* keyedRuns(PixelKey key);
    uint8_t* address(int x, int y) const {
        return bits_ + y * pitch_ + x * format_.bytesPerPixel();
    }

    int width_;
    int height_;
    int pitch_;
    SurfaceFormat format_;
    unsigned caps_;
    // Zeroed memory of takeSurfaceMemory, pitch times height bytes. Empty for a surface
    // that wraps pixels owned elsewhere.
    struct GiveBackStorage {
        size_t bytes;
        void operator()(uint8_t* bits) const;
    };
    std::unique_ptr<uint8_t, GiveBackStorage> storage_;
    uint8_t* bits_ = nullptr;
    int lockCount_ = 0;
    unsigned changes_ = 0;
    std::unique_ptr<PixelSurface> sublevel_;
    std::vector<std::unique_ptr<PixelSurface>> otherFaces_; // in CubeFace order, +X left out
    std::shared_ptr<PixelSurface> depth_;
    std::unique_ptr<DeviceCopy> deviceCopy_;
    KeyedRunsCache keyedRuns_;
};
