#pragma once

#include <cstdint>

// Pixels of one size (1 to 4 bytes) stretched, nearest pixel, from a rectangle of a source
// over all of a target: width x height pixels, rows pitch bytes apart.
struct StretchSource {
    const uint8_t* corner;
    int pitch;
    int width;
    int height;
};

struct StretchTarget {
    uint8_t* corner;
    int pitch;
    int width;
    int height;
};

// Each target pixel takes the source pixel under its centre. A target row that reads the
// same source row as the row above it is a copy of that row. False for a pixel size that
// no row operations exist for.
bool stretchPixels(const StretchSource& source, const StretchTarget& target, int bytesPerPixel);
