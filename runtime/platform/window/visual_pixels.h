#pragma once

#include "platform/surface/surface_format.h"

#include <cstdint>
#include <vector>

// How a window's visual stores a colour: in pixels of 1, 2 or 4 bytes, either with red,
// green and blue in the bits of their masks (true colour), or as cells of a colour map that
// hold a cube of colours, levels a side, evenly spaced from black to full.
struct VisualLayout {
    int bytesPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    // 0 for true colour. Otherwise the cell of each colour of the cube, red varying
    // fastest: cubeCells[red + levels * (green + levels * blue)], by level.
    int cubeLevels = 0;
    std::vector<uint32_t> cubeCells;
};

// Turns a surface's pixels into a visual's: each channel to the nearest value its mask
// holds, or the colour to the cell of the nearest colour of the cube.
class VisualPixels {
public:
    VisualPixels(const SurfaceFormat& from, const VisualLayout& to);

    const SurfaceFormat& from() const { return from_; }

    // width x height pixels, rows pitch bytes apart; from is in the surface's format.
    void translate(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, int width,
                   int height) const;

private:
    // What one channel of the surface's format adds to a visual's pixel (or to the index of
    // a cube's colour), by the value in the channel's field.
    struct Channel {
        int shift = 0;
        uint32_t mask = 0;
        std::vector<uint32_t> part;
    };
    using Translator = void (*)(const VisualPixels&, const uint8_t*, uint8_t*, int);

    SurfaceFormat from_;
    Channel red_;
    Channel green_;
    Channel blue_;
    std::vector<uint32_t> cells_;
    Translator row_ = nullptr;

    static Channel trueColourChannel(uint32_t fromMask, uint32_t toMask);
    static Channel cubeChannel(uint32_t fromMask, int levels, uint32_t stride);

    template <int FromBytes, int ToBytes, bool Mapped> static void
    translateRow(const VisualPixels& pixels, const uint8_t* from, uint8_t* to, int count);
    template <int FromBytes> static Translator translatorTo(int toBytes, bool mapped);
};
