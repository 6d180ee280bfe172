#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class StreamingPlayback;

// The feeding thread: it feeds every registered stream and song, then keeps a CD track
// looping. It runs a pass every few milliseconds, or, stepped, only when step() asks.
class Feeder {
public:
    explicit Feeder(bool stepped);
    ~Feeder();
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    // Both wait for a pass under way to end.
    void add(StreamingPlayback* playback);
    void remove(StreamingPlayback* playback);

    // Stepped: runs one pass on the feeding thread and returns when it is done.
    void step();

private:
    void run();
    void pass();

    const bool stepped_;
    std::mutex passMutex_; // held for a whole pass and while the list changes
    std::vector<StreamingPlayback*> playbacks_;

    std::mutex controlMutex_;
    std::condition_variable wake_;
    std::condition_variable passDone_;
    bool stopping_ = false;
    unsigned passesAsked_ = 0;
    unsigned passesDone_ = 0;
    std::thread thread_;
};
