/*
 * Feeder passes free-running playbacks straight to FeedingThreads and keeps its own list only in
 * stepped mode, where step() feeds that list under steppedMutex_. In free-running mode its own
 * thread does nothing but call keepCdLooping every 10 ms until the destructor sets stopping_.
 */
#include "platform/sound/feeder.h"

#include "platform/sound/cd_drive.h"
#include "platform/sound/feeding_threads.h"
#include "platform/sound/streaming_playback.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr std::chrono::milliseconds cdPeriod(10);

} // namespace

// A stepped pass runs on the asking thread, which waits for it anyway: handing it to
// another thread would only add two thread switches to every step.
Feeder::Feeder(bool stepped) : threads_(stepped ? nullptr : std::make_unique<FeedingThreads>()) {
    // In stepped mode thread_ is never started, so it stays unjoinable and the destructor returns
    // at once.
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
    // Free-running playbacks are tracked by FeedingThreads once served, so nothing is listed here.
    if (threads_) return;
    std::lock_guard<std::mutex> lock(steppedMutex_);
    stepped_.push_back(playback);
}

void Feeder::remove(StreamingPlayback* playback) {
    if (threads_) {
        threads_->forget(playback);
        return;
    }
    std::lock_guard<std::mutex> lock(steppedMutex_);
    // The lock waits for any step() pass under way, since step holds it for the whole pass.
    stepped_.erase(std::remove(stepped_.begin(), stepped_.end(), playback), stepped_.end());
}

void Feeder::serve(StreamingPlayback* playback) {
    if (threads_) threads_->serve(playback);
}

void Feeder::release(StreamingPlayback* playback) {
    if (threads_) threads_->release(playback);
}

void Feeder::step() {
    std::lock_guard<std::mutex> lock(steppedMutex_);
    for (StreamingPlayback* playback : stepped_) playback->feed();
    keepCdLooping();
}

void Feeder::run() {
    std::unique_lock<std::mutex> lock(controlMutex_);
    // wait_for gives false on each 10 ms timeout while stopping_ is false, and true once the
    // destructor sets it.
    while (!wake_.wait_for(lock, cdPeriod, [this] { return stopping_; })) {
        // Unlocked so that the destructor can set stopping_ while the CD is looked after.
        lock.unlock();
        keepCdLooping();
        lock.lock();
    }
}
