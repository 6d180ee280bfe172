#pragma once

#include "platform/surface/surface_format.h"

#include <cstdint>

// A surface's pixel format with its two per-pixel routines: plot writes one ARGB colour
// as a pixel, point reads one pixel as ARGB; plotRow and pointRow do the same for a row.
// The routines are picked once per format from a small set of specialised functions (the
// formats of displays and textures have their masks built in), so a pixel costs one
// indirect call and no format test. toPixel and toArgb are the same conversions as
// formulas, for the colours that canvases keep.
class gxPixelFormat {
public:
    using PlotRoutine = void (*)(const gxPixelFormat& format, void* address, uint32_t argb);
    using PointRoutine = uint32_t (*)(const gxPixelFormat& format, const void* address);
    using PlotRowRoutine = void (*)(const gxPixelFormat& format, void* row, const uint32_t* argb,
                                    int count);
    using PointRowRoutine = void (*)(const gxPixelFormat& format, const void* row, uint32_t* argb,
                                     int count);

    gxPixelFormat() { setFormat(SurfaceFormat{}); }
    explicit gxPixelFormat(const SurfaceFormat& format) { setFormat(format); }

    void setFormat(const SurfaceFormat& format);

    const SurfaceFormat& surfaceFormat() const { return format_; }
    int getDepth() const { return depth; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    bool hasAlpha() const { return alphaMask != 0; }

    void plot(void* address, uint32_t argb) const { plot_(*this, address, argb); }
    uint32_t point(const void* address) const { return point_(*this, address); }
    // count ARGB colours as the pixels of a row, and a row's count pixels as ARGB.
    void plotRow(void* row, const uint32_t* argb, int count) const {
        plotRow_(*this, row, argb, count);
    }
    void pointRow(const void* row, uint32_t* argb, int count) const {
        pointRow_(*this, row, argb, count);
    }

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
    PlotRowRoutine plotRow_ = nullptr;
    PointRowRoutine pointRow_ = nullptr;
};
