#pragma once

#include <cstdint>

// A copy of width x height pixels, between rows that lie pitch bytes apart.
struct BlockCopy {
    uint8_t* to;
    int toPitch;
    const uint8_t* from;
    int fromPitch;
    int width;
    int height;
};

// A stretch of pixels along a row: its first column and how many it holds.
struct RowRun {
    uint16_t first;
    uint16_t count;
};

// A colour key: the pixels whose bits under `bits` equal `value` are keyed; the other bits
// never decide. A value with bits outside `bits` keys no pixel.
struct PixelKey {
    uint32_t value;
    uint32_t bits;
};

// Copies count bytes; the two ranges must not overlap.
void copyBytes(uint8_t* to, const uint8_t* from, int count);

// Work on raw pixels, specialised per pixel size (1, 2, 3 or 4 bytes, stored little-endian:
// a pixel is the low bytes of its 32-bit value): on one row, or on a block of rows in one
// call. Rows may start at any address; source and destination must not overlap.
struct PixelRowOps {
    // Sets count pixels to the value.
    void (*fill)(uint8_t* row, uint32_t pixel, int count);
    // Sets width x height pixels, rows pitch bytes apart, to the value.
    void (*fillBlock)(uint8_t* corner, int pitch, int width, int height, uint32_t pixel);
    void (*copyBlock)(const BlockCopy& copy);
    // Copies the pixels except those that the key keys: there the destination keeps its
    // pixel.
    void (*copyKeyedBlock)(const BlockCopy& copy, PixelKey key);
    // Writes the runs of the row's first count pixels (count below 65,536) that the key
    // does not key, left to right, to runs, which has room for (count + 1) / 2 of them;
    // returns how many it wrote.
    int (*keyedRuns)(const uint8_t* row, PixelKey key, int count, RowRun* runs);
    // Copies count pixels, pixel i from column columns[i] of the source row.
    void (*copyPicked)(uint8_t* to, const uint8_t* from, const int* columns, int count);
    // copyPicked, leaving destination pixels whose picked source pixel the key keys.
    void (*copyPickedKeyed)(uint8_t* to, const uint8_t* from, const int* columns, PixelKey key,
                            int count);
};

// How the keyed copies work: sixteen bytes at a stroke with vector instructions, or a
// pixel at a time. Vector instructions are faster where they run natively and slower
// where the processor is emulated (qemu-i386 runs the keyed copy's at half the speed of
// plain ones).
enum class PixelRowForm { vector, scalar };

// The operations for pixels of that many bytes, in the form that is faster on this
// machine (measured once, at the first call); null for any other size.
const PixelRowOps* pixelRowOps(int bytesPerPixel);
// The operations in the form given: all forms give the same pixels.
const PixelRowOps* pixelRowOps(int bytesPerPixel, PixelRowForm form);
