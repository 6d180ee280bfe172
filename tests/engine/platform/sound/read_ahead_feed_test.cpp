#include "platform/sound/read_ahead_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// What a play asks of its feed at a time.
constexpr int playFrames = 4096;

int16_t sampleAt(int frame, int channel) {
    return static_cast<int16_t>((frame * 2 + channel) % 32768);
}

std::vector<int16_t> soundOf(int channels, int frames) {
    std::vector<int16_t> samples;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(sampleAt(frame, channel));
    return samples;
}

// A source of a known sound that gives fewer frames a read than asked, as a decoder may:
// reads of the sizes listed, in turn.
class ShortReadSource final : public PcmFeed {
public:
    ShortReadSource(int channels, int frames, std::vector<int> readSizes)
        : channels_(channels), frames_(frames), readSizes_(std::move(readSizes)) {}

    int rate() const override { return 44100; }
    int channelCount() const override { return channels_; }
    int read(int16_t* samples, int frames) override {
        const int size = std::min({frames, readSizes_[nextSize_], frames_ - at_});
        nextSize_ = (nextSize_ + 1) % readSizes_.size();
        for (int frame = 0; frame < size; ++frame)
            for (int channel = 0; channel < channels_; ++channel)
                *samples++ = sampleAt(at_ + frame, channel);
        at_ += size;
        return size;
    }
    bool rewind() override {
        at_ = 0;
        return true;
    }

private:
    const int channels_;
    const int frames_;
    const std::vector<int> readSizes_;
    size_t nextSize_ = 0;
    int at_ = 0;
};

// The feed's next read once it has one ready; -1, and a failure, when it never has. The
// guard only keeps a feed that never gets ready from hanging the test.
int readWhenReady(PcmFeed& feed, std::vector<int16_t>& part) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;;) {
        const int frames = feed.read(part.data(), playFrames);
        if (frames != PcmFeed::notReady) return frames;
        if (std::chrono::steady_clock::now() > guard) {
            ADD_FAILURE() << "the feed never has " << playFrames << " frames ready";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What the feed gives, read as a play reads it, up to its end (0) or a read that never
// comes; the frames of each read go to `sizes`.
std::vector<int16_t> readToTheEnd(PcmFeed& feed, std::vector<int>& sizes) {
    std::vector<int16_t> given;
    std::vector<int16_t> part(static_cast<size_t>(playFrames) * feed.channelCount());
    for (int frames = -1; frames != 0;) {
        frames = readWhenReady(feed, part);
        sizes.push_back(frames);
        if (frames < 0) break;
        given.insert(given.end(), part.begin(), part.begin() + frames * feed.channelCount());
    }
    return given;
}

// Whatever the sizes of the source's reads, the feed gives a play the whole parts that it
// asks for, in order, and the rest at the end; again from the beginning after a rewind in
// the middle of the sound and after one at its end.
TEST(ReadAheadFeed, GivesWholePartsOfASourceThatReadsFewerFrames) {
    const struct {
        const char* what;
        int channels;
        std::vector<int> readSizes;
    } sources[] = {
        {"one frame a read", 1, {1}},
        {"a thousand frames a read", 2, {1000}},
        {"reads of uneven sizes", 2, {7, playFrames - 1, 333}},
        {"whole parts", 1, {playFrames}},
    };
    constexpr int soundFrames = 5 * playFrames + 100;
    const std::vector<int> wholeSizes = {playFrames, playFrames, playFrames, playFrames,
                                         playFrames, 100,        0};
    for (const auto& source : sources) {
        ReadAheadFeed feed(
            std::make_unique<ShortReadSource>(source.channels, soundFrames, source.readSizes));
        const std::vector<int16_t> sound = soundOf(source.channels, soundFrames);

        std::vector<int16_t> part(static_cast<size_t>(playFrames) * source.channels);
        ASSERT_EQ(readWhenReady(feed, part), playFrames) << source.what;
        for (const char* rewound : {"in the middle", "at the end"}) {
            ASSERT_TRUE(feed.rewind()) << source.what << ", rewound " << rewound;
            std::vector<int> sizes;
            const std::vector<int16_t> given = readToTheEnd(feed, sizes);
            EXPECT_EQ(sizes, wholeSizes) << source.what << ", rewound " << rewound;
            EXPECT_TRUE(given == sound) << source.what << ", rewound " << rewound;
        }
    }
}

} // namespace
