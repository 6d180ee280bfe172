#pragma once

#include <cstdint>

// Work on one row of raw pixels, specialised per pixel size (1, 2, 3 or 4 bytes, stored
// little-endian: a pixel is the low bytes of its 32-bit value). Rows may start at any
// address; source and destination rows must not overlap.
struct PixelRowOps {
    // Sets count pixels to the value.
    void (*fill)(uint8_t* row, uint32_t pixel, int count);
    // Copies count pixels, except those whose source value equals the key: there the
    // destination keeps its pixel.
    void (*copyKeyed)(uint8_t* to, const uint8_t* from, uint32_t key, int count);
    // Copies count pixels, pixel i from column columns[i] of the source row.
    void (*copyPicked)(uint8_t* to, const uint8_t* from, const int* columns, int count);
    // copyPicked, leaving destination pixels whose picked source value equals the key.
    void (*copyPickedKeyed)(uint8_t* to, const uint8_t* from, const int* columns, uint32_t key,
                            int count);
};

// The operations for pixels of that many bytes; null for any other size.
const PixelRowOps* pixelRowOps(int bytesPerPixel);
