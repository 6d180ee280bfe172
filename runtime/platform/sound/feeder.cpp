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

// A stepped pass runs on the asking thread, which waits for it anyway: handing it to
// another thread would only add two thread switches to every step.
Feeder::Feeder(bool stepped) {
    if (!stepped) thread_ = std::thread([this] { run(); });
}

Feeder::~Feeder() {
    if (!thread_.joinable()) return;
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

void Feeder::step() { pass(); }

void Feeder::run() {
    std::unique_lock<std::mutex> lock(controlMutex_);
    while (!wake_.wait_for(lock, passPeriod, [this] { return stopping_; })) {
        lock.unlock();
        pass();
        lock.lock();
    }
}

void Feeder::pass() {
    std::lock_guard<std::mutex> lock(passMutex_);
    for (StreamingPlayback* playback : playbacks_) playback->feed();
    keepCdLooping();
}
