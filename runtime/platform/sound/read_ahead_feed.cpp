#include "platform/sound/read_ahead_feed.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The thread reads parts of the size that a play queues, and keeps up to four of them
// ready: as much again as a play's own queue holds. A source may give fewer frames than
// asked, so what is ready is counted in frames, not in parts.
constexpr int partFrames = 4096;
constexpr size_t framesAhead = 4 * partFrames;

} // namespace

ReadAheadFeed::ReadAheadFeed(std::unique_ptr<PcmFeed> source)
    : source_(std::move(source)), rate_(source_->rate()), channelCount_(source_->channelCount()),
      thread_([this] { run(); }) {}

ReadAheadFeed::~ReadAheadFeed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    source_->cancel();
    wake_.notify_one();
    thread_.join();
}

void ReadAheadFeed::cancel() { source_->cancel(); }

int ReadAheadFeed::read(int16_t* samples, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t wanted = static_cast<size_t>(frames) * channelCount_;
    if (readySamples_ < wanted && !sourceEnded_) return notReady;

    size_t done = 0;
    while (done < wanted && !ready_.empty()) {
        const std::vector<int16_t>& part = ready_.front();
        const size_t taken = std::min(wanted - done, part.size() - readyAt_);
        std::memcpy(samples + done, part.data() + readyAt_, taken * sizeof(int16_t));
        done += taken;
        readyAt_ += taken;
        if (readyAt_ == part.size()) {
            ready_.pop_front();
            readyAt_ = 0;
        }
    }
    readySamples_ -= done;
    if (done > 0) {
        given_ = true;
        wake_.notify_one(); // room for the next part
    }
    return static_cast<int>(done / channelCount_);
}

bool ReadAheadFeed::rewind() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing given since the source started: what is ready is its beginning.
    if (!given_) return !(sourceEnded_ && ready_.empty());
    given_ = false;
    ++generation_;
    ready_.clear();
    readyAt_ = 0;
    readySamples_ = 0;
    sourceEnded_ = false;
    rewindWanted_ = true;
    wake_.notify_one();
    return true;
}

void ReadAheadFeed::run() {
    std::vector<int16_t> part(static_cast<size_t>(partFrames) * channelCount_);
    const size_t samplesAhead = framesAhead * channelCount_;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] {
            return stopping_ || rewindWanted_ || (!sourceEnded_ && readySamples_ < samplesAhead);
        });
        if (stopping_) return;
        const unsigned generation = generation_;
        const bool rewinding = std::exchange(rewindWanted_, false);
        lock.unlock();
        bool rewound = false;
        int frames = 0;
        if (rewinding)
            rewound = source_->rewind();
        else
            frames = source_->read(part.data(), partFrames);
        lock.lock();
        if (generation != generation_) continue; // a rewind came meanwhile: this is dropped
        if (rewinding) {
            sourceEnded_ = !rewound;
        } else if (frames > 0) {
            ready_.emplace_back(part.begin(), part.begin() + frames * channelCount_);
            readySamples_ += ready_.back().size();
        } else {
            sourceEnded_ = true;
        }
    }
}
