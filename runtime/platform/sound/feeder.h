#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FeedingThreads;
class StreamingPlayback;

// Feeds the streams and songs that play, and keeps a CD track looping. Free-running, a
// play is fed by a thread of its own from its start until it needs no more feeding, and
// a thread of the feeder's own looks after the CD every few milliseconds. Stepped, there
// are no such threads: step() feeds every registered playback and looks after the CD, on
// the thread that asks.
class Feeder {
public:
    explicit Feeder(bool stepped);
    ~Feeder();
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    void add(StreamingPlayback* playback);
    // Waits for a feeding step of that playback under way, and of no other.
    void remove(StreamingPlayback* playback);
    // A play of the playback started: it is fed from now on.
    void serve(StreamingPlayback* playback);
    // The playback needs no feeding until its next start.
    void release(StreamingPlayback* playback);

    // Runs one stepped pass and returns when it is done.
    void step();

private:
    void run();

    const std::unique_ptr<FeedingThreads> threads_; // free-running only

    std::mutex steppedMutex_; // held for a whole stepped pass and while the list changes
    std::vector<StreamingPlayback*> stepped_;

    std::mutex controlMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
