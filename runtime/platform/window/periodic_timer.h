#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Calls a function every period on a thread of its own, on a fixed schedule: a late
// call does not push the later ones back. Destroying the timer stops it; no call runs
// after the destructor has returned.
class PeriodicTimer {
public:
    PeriodicTimer(int periodMilliseconds, std::function<void()> tick);
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

private:
    void run();

    const std::chrono::milliseconds period_;
    const std::function<void()> tick_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::thread thread_;
};
