#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class StreamingPlayback;

// Feeds every registered stream and song, then keeps a CD track looping. Free-running,
// a thread of its own runs such a pass every few milliseconds; stepped, there is no such
// thread and a pass runs only when step() asks, on the thread that asks.
class Feeder {
public:
    explicit Feeder(bool stepped);
    ~Feeder();
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    // Both wait for a pass under way to end.
    void add(StreamingPlayback* playback);
    void remove(StreamingPlayback* playback);

    // Runs one pass and returns when it is done.
    void step();

private:
    void run();
    void pass();

    std::mutex passMutex_; // held for a whole pass and while the list changes
    std::vector<StreamingPlayback*> playbacks_;

    std::mutex controlMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
