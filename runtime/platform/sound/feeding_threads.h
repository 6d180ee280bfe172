#pragma once

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

class StreamingPlayback;

// Threads that feed plays, each one play at a time. A play that needs feeding gets a
// thread of its own, which feeds it a step every few milliseconds until the play needs no
// more (stopped or played to its end, its feed resting) and then waits for the next play:
// no play's decoding, nor the network it reads, ever holds up another's feeding. A
// thread is made only when more plays need feeding at once than there are threads.
class FeedingThreads {
public:
    FeedingThreads() = default;
    // Every playback has been forgotten by then.
    ~FeedingThreads();
    FeedingThreads(const FeedingThreads&) = delete;
    FeedingThreads& operator=(const FeedingThreads&) = delete;

    // The playback needs feeding: its thread feeds it at once, and then a step every few
    // milliseconds for as long as its steps say that it needs more.
    void serve(StreamingPlayback* playback);
    // The playback needs no feeding until it is served again: its thread is free at once
    // for another play.
    void release(StreamingPlayback* playback);
    // As release, and waits for a step of it under way: nothing feeds it after this.
    void forget(StreamingPlayback* playback);

private:
    struct Worker {
        StreamingPlayback* playback = nullptr; // the play it serves
        StreamingPlayback* feeding = nullptr;  // the play whose step it runs now
        bool again = false;                    // served again since its step began
        std::condition_variable wake;
        std::thread thread;
    };

    void run(Worker& worker);
    // With mutex_ held: the worker that serves the playback or, free now, still runs a
    // step of it; else a free one; else null.
    Worker* workerFor(StreamingPlayback* playback);

    std::mutex mutex_;
    std::condition_variable stepEnded_;
    std::list<Worker> workers_; // a list: a worker stays where it is while its thread runs
    bool stopping_ = false;
};
