#pragma once

#include "platform/surface/surface_format.h"

#include <cstdint>

// A surface's pixel format with its two per-pixel routines: plot writes one ARGB colour
// as a pixel, point reads one pixel as ARGB. The routines are picked once per format
// from a small set of specialised functions, so a pixel costs one indirect call and no
// format test. toPixel and toArgb are the same conversions as formulas, for the colours
// that canvases keep.
class gxPixelFormat {
public:
    using PlotRoutine = void (*)(const gxPixelFormat& format, void* address, uint32_t argb);
    using PointRoutine = uint32_t (*)(const gxPixelFormat& format, const void* address);

    gxPixelFormat() { setFormat(SurfaceFormat{}); }
    explicit gxPixelFormat(const SurfaceFormat& format) { setFormat(format); }

    void setFormat(const SurfaceFormat& format);

    const SurfaceFormat& surfaceFormat() const { return format_; }
    int getDepth() const { return depth; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    bool hasAlpha() const { return alphaMask != 0; }

    void plot(void* address, uint32_t argb) const { plot_(*this, address, argb); }
    uint32_t point(const void* address) const { return point_(*this, address); }

    uint32_t toPixel(uint32_t argb) const;
    uint32_t toArgb(uint32_t pixel) const;

    int depth = 0;
    int bytesPerPixel = 0;
    uint32_t alphaMask = 0, redMask = 0, greenMask = 0, blueMask = 0;
    // 0xFF in each ARGB byte whose channel the format lacks.
    uint32_t fill = 0;

private:
    struct ChannelShifts {
        int down = 0; // drops the ARGB byte's bits that the field cannot hold
        int up = 0;   // moves them onto the field
    };

    SurfaceFormat format_;
    ChannelShifts alpha_, red_, green_, blue_;
    PlotRoutine plot_ = nullptr;
    PointRoutine point_ = nullptr;
};
