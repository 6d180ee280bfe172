#include "platform/surface/keyed_runs.h"

#include <algorithm>

namespace {

// Below eight pixels a run (its gap counted), a copy by runs spends more on the runs
// than it saves on the tests; the limit also keeps the list below half a byte a pixel.
constexpr long long pixelsPerRun = 8;

} // namespace

std::unique_ptr<KeyedRuns> KeyedRuns::find(const uint8_t* bits, int pitch, int width, int height,
                                           int bytesPerPixel, PixelKey key) {
    const PixelRowOps* ops = pixelRowOps(bytesPerPixel);
    if (!ops || width <= 0 || width > 65535 || height <= 0) return nullptr;
    const long long mostRuns = 1LL * width * height / pixelsPerRun;
    std::unique_ptr<KeyedRuns> found(new KeyedRuns(bytesPerPixel));
    found->rowStarts_.reserve(static_cast<size_t>(height) + 1);
    std::vector<RowRun> row((width + 1) / 2);
    for (int y = 0; y < height; ++y) {
        found->rowStarts_.push_back(static_cast<uint32_t>(found->runs_.size()));
        const int count =
            ops->keyedRuns(bits + static_cast<size_t>(y) * pitch, key, width, row.data());
        if (static_cast<long long>(found->runs_.size()) + count > mostRuns) return nullptr;
        found->runs_.insert(found->runs_.end(), row.begin(), row.begin() + count);
    }
    found->rowStarts_.push_back(static_cast<uint32_t>(found->runs_.size()));
    return found;
}

void KeyedRuns::copy(const BlockCopy& copy, int left, int top) const {
    const int right = left + copy.width;
    uint8_t* to = copy.to;
    const uint8_t* from = copy.from;
    for (int y = top; y < top + copy.height; ++y, to += copy.toPitch, from += copy.fromPitch) {
        // A font's glyphs are narrow parts of a wide block: the row's runs are searched
        // for the first that reaches into the rectangle.
        const RowRun* const rowEnd = runs_.data() + rowStarts_[y + 1];
        const RowRun* run =
            std::partition_point(runs_.data() + rowStarts_[y], rowEnd,
                                 [left](const RowRun& r) { return r.first + r.count <= left; });
        for (; run != rowEnd && run->first < right; ++run) {
            const int first = std::max<int>(run->first, left);
            const int end = std::min<int>(run->first + run->count, right);
            const int offset = (first - left) * bytes_;
            copyBytes(to + offset, from + offset, (end - first) * bytes_);
        }
    }
}

const KeyedRuns* KeyedRunsCache::runsFor(unsigned changes, PixelKey key, const Pixels& pixels) {
    if (!seen_ || changes != changes_ || key.value != key_.value || key.bits != key_.bits) {
        seen_ = true;
        changes_ = changes;
        key_ = key;
        searched_ = false;
        runs_.reset();
        return nullptr;
    }
    if (!searched_) {
        searched_ = true;
        runs_ = KeyedRuns::find(pixels.bits, pixels.pitch, pixels.width, pixels.height,
                                pixels.bytesPerPixel, key);
    }
    return runs_.get();
}
