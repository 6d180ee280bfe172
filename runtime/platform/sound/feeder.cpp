#include "platform/sound/feeder.h"

#include "platform/sound/cd_drive.h"
#include "platform/sound/streaming_playback.h"

#include <algorithm>
#include <chrono>

namespace {

// Four buffers of 4096 frames last about 370 ms at 44100 Hz: a pass every 10 ms keeps
// them full with room for a slow decode.
constexpr std::chrono::milliseconds passPeriod(10);

} // namespace

Feeder::Feeder(bool stepped) : stepped_(stepped), thread_([this] { run(); }) {}

Feeder::~Feeder() {
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Feeder::add(StreamingPlayback* playback) {
    std::lock_guard<std::mutex> lock(passMutex_);
    playbacks_.push_back(playback);
}

void Feeder::remove(StreamingPlayback* playback) {
    std::lock_guard<std::mutex> lock(passMutex_);
    playbacks_.erase(std::remove(playbacks_.begin(), playbacks_.end(), playback), playbacks_.end());
}

void Feeder::step() {
    std::unique_lock<std::mutex> lock(controlMutex_);
    const unsigned asked = ++passesAsked_;
    wake_.notify_one();
    passDone_.wait(lock, [&] { return passesDone_ >= asked; });
}

void Feeder::run() {
    std::unique_lock<std::mutex> lock(controlMutex_);
    for (;;) {
        if (stepped_)
            wake_.wait(lock, [this] { return stopping_ || passesAsked_ != passesDone_; });
        else
            wake_.wait_for(lock, passPeriod, [this] { return stopping_; });
        if (stopping_) return;
        lock.unlock();
        pass();
        lock.lock();
        passesDone_ = passesAsked_;
        passDone_.notify_all();
    }
}

void Feeder::pass() {
    std::lock_guard<std::mutex> lock(passMutex_);
    for (StreamingPlayback* playback : playbacks_) playback->feed();
    keepCdLooping();
}
