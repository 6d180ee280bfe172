/*
 * FeedingThreads gives each served playback a Worker whose thread calls feed() every 10 ms until
 * feed says no more or the playback is released. Every field is guarded by mutex_, and feed()
 * itself runs without it. serve picks or makes a worker, release clears its playback, and forget
 * then waits on stepEnded_ until no worker is still in a step of that playback.
 */
#include "platform/sound/feeding_threads.h"

#include "platform/sound/streaming_playback.h"

#include <algorithm>
#include <chrono>

namespace {

// Four buffers of 4096 frames last about 370 ms at 44100 Hz: a step every 10 ms keeps
// them full with room for a slow decode.
constexpr std::chrono::milliseconds stepPeriod(10);

} // namespace

FeedingThreads::~FeedingThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Notified under the lock, so no worker can miss stopping_ between its check and its wait.
        for (Worker& worker : workers_) worker.wake.notify_one();
    }
    // Joined outside the lock: each thread needs mutex_ to see stopping_ and return.
    for (Worker& worker : workers_) worker.thread.join();
}

FeedingThreads::Worker* FeedingThreads::workerFor(StreamingPlayback* playback) {
    Worker* free = nullptr;
    for (Worker& worker : workers_) {
        if (worker.playback == playback) return &worker;
        // A free worker still in a step of this playback takes it back, so two threads never feed
        // the same playback at once.
        if (!worker.playback && worker.feeding == playback) return &worker;
        // An idle free worker replaces one that is still finishing another playback's step.
        if (!worker.playback && (!free || free->feeding)) free = &worker;
    }
    return free;
}

void FeedingThreads::serve(StreamingPlayback* playback) {
    std::lock_guard<std::mutex> lock(mutex_);
    Worker* worker = workerFor(playback);
    if (!worker) {
        worker = &workers_.emplace_back();
        // The list keeps the worker's address stable, and run blocks on mutex_ until serve
        // returns.
        worker->thread = std::thread([this, worker] { run(*worker); });
    }
    worker->playback = playback;
    // again makes the worker feed at once instead of finishing its 10 ms wait.
    worker->again = true;
    worker->wake.notify_one();
}

void FeedingThreads::release(StreamingPlayback* playback) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Worker& worker : workers_) {
        if (worker.playback != playback) continue;
        worker.playback = nullptr;
        worker.wake.notify_one();
    }
}

void FeedingThreads::forget(StreamingPlayback* playback) {
    release(playback);
    std::unique_lock<std::mutex> lock(mutex_);
    stepEnded_.wait(lock, [&] {
        return std::none_of(workers_.begin(), workers_.end(),
                            [&](const Worker& worker) { return worker.feeding == playback; });
    });
}

void FeedingThreads::run(Worker& worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        worker.wake.wait(lock, [&] { return stopping_ || worker.playback; });
        if (stopping_) return;
        StreamingPlayback* const playback = worker.playback;
        worker.again = false;
        worker.feeding = playback;
        // Fed without the lock, so serve, release and other workers are not held up by a slow
        // decode.
        lock.unlock();
        const bool more = playback->feed();
        lock.lock();
        worker.feeding = nullptr;
        stepEnded_.notify_all();
        // Released or served again during the step: the wait at the top sleeps if released, or
        // feeds again at once.
        if (worker.playback != playback || worker.again) continue;
        if (!more) {
            worker.playback = nullptr;
            continue;
        }
        // Sleeps one step period, or less if stopped, served again or released.
        worker.wake.wait_for(lock, stepPeriod, [&] {
            return stopping_ || worker.again || worker.playback != playback;
        });
    }
}
