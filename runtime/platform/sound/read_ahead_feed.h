#pragma once

#include "platform/sound/pcm_feed.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A feed read on a thread of its own, a few parts ahead: reading it never waits for its
// source, which may be a network that stalls for seconds. The thread keeps 16384 frames
// ready (four of a play's parts), however few frames each of its source's reads gives;
// read() asks for no more. It gives the frames asked for once the thread has that many
// (fewer only at the source's end), and notReady until then; a rewind starts the source
// over on the thread. The thread reads ahead whether or not a play uses the feed, so rest()
// is not passed on: it suits sources that hold nothing that only playing needs.
class ReadAheadFeed final : public PcmFeed {
public:
    explicit ReadAheadFeed(std::unique_ptr<PcmFeed> source);
    // Cancels the source's read under way and waits for the thread.
    ~ReadAheadFeed() override;
    ReadAheadFeed(const ReadAheadFeed&) = delete;
    ReadAheadFeed& operator=(const ReadAheadFeed&) = delete;

    int rate() const override { return rate_; }
    int channelCount() const override { return channelCount_; }
    int read(int16_t* samples, int frames) override;
    bool rewind() override;
    void cancel() override;

private:
    void run();

    const std::unique_ptr<PcmFeed> source_; // read by the thread only
    const int rate_;
    const int channelCount_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::vector<int16_t>> ready_; // parts read, in order
    size_t readyAt_ = 0;                     // samples of the first part already given
    size_t readySamples_ = 0;                // samples in ready_ not yet given
    bool sourceEnded_ = false;
    bool rewindWanted_ = false;
    bool given_ = false;      // read() gave something since the source last started
    unsigned generation_ = 0; // counts rewinds: a part read before one is dropped
    bool stopping_ = false;
    std::thread thread_; // last: it starts once everything above is ready
};
