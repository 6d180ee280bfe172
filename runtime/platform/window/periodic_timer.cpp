/*
 * Runs tick_ on its own thread until the destructor sets stopping_ under mutex_, wakes the wait
 * and joins.
 */
#include "platform/window/periodic_timer.h"

PeriodicTimer::PeriodicTimer(int periodMilliseconds, std::function<void()> tick)
    : period_(periodMilliseconds), tick_(std::move(tick)), thread_([this] { run(); }) {}

PeriodicTimer::~PeriodicTimer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopRequested_.notify_one();
    thread_.join();
}

void PeriodicTimer::run() {
    auto due = std::chrono::steady_clock::now() + period_;
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait returns true once stopping_ is set; tick_ runs with mutex_ held, and due steps on
    // from the last deadline rather than from now.
    while (!stopRequested_.wait_until(lock, due, [this] { return stopping_; })) {
        tick_();
        due += period_;
    }
}
