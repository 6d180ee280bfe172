#pragma once

#include "platform/surface/pixel_rows.h"

#include <cstdint>
#include <memory>
#include <vector>

// The pixels of a block that keyed copies from it write, as runs along each row: the
// stretches of pixels that the key does not key. A copy by runs moves whole stretches and
// tests no pixel, which pays where the same pixels are copied again and again, as a
// sprite's are.
class KeyedRuns {
public:
    // The runs of width x height pixels of that size (width below 65,536), rows pitch
    // bytes apart from bits on. Null where the runs are so short that copying by them
    // would gain nothing.
    static std::unique_ptr<KeyedRuns> find(const uint8_t* bits, int pitch, int width, int height,
                                           int bytesPerPixel, PixelKey key);

    // Copies narrower than this test each pixel: finding a narrow part's runs in a wide
    // block (a glyph in a font's atlas) costs more than testing its few pixels.
    static constexpr int narrowestCopy = 32;

    // The keyed copy of the rectangle whose corner lies at (left, top) of the block:
    // copy.from is that corner's pixel.
    void copy(const BlockCopy& copy, int left, int top) const;

private:
    explicit KeyedRuns(int bytesPerPixel) : bytes_(bytesPerPixel) {}

    int bytes_;
    std::vector<uint32_t> rowStarts_; // a row's first run in runs_; one more for the end
    std::vector<RowRun> runs_;
};

// What keyed copies from one surface last saw: the count of its pixels' changes and the
// key. The second copy of the same pixels with the same key finds their runs, which the
// copies after it use until either changes; a surface whose pixels change between copies
// never pays for finding them.
class KeyedRunsCache {
public:
    struct Pixels {
        const uint8_t* bits;
        int pitch;
        int width;
        int height;
        int bytesPerPixel;
    };
    // The runs for the key, or null where the copy must test each pixel.
    const KeyedRuns* runsFor(unsigned changes, PixelKey key, const Pixels& pixels);

private:
    bool seen_ = false;
    unsigned changes_ = 0;
    PixelKey key_{0, 0};
    bool searched_ = false;
    std::unique_ptr<KeyedRuns> runs_;
};
