#pragma once

#include "platform/sound/pcm_feed.h"
#include "platform/sound/sound_kit.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

// A feed played on a voice through a short queue of buffers that its feeding steps keep
// full. The program's thread starts, stops and pauses it; only feeding steps decode (and
// rewind), so the program never waits for a decoder or a network, save for a stop,
// which waits for a step of its own play under way (at most a part's decoding).
class StreamingPlayback {
public:
    // Registers with the feeder of the open output (which must be open).
    explicit StreamingPlayback(std::unique_ptr<PcmFeed> feed);
    // Stops and leaves the feeder; waits for a feeding step of its own under way.
    ~StreamingPlayback();
    StreamingPlayback(const StreamingPlayback&) = delete;
    StreamingPlayback& operator=(const StreamingPlayback&) = delete;

    // From the beginning on a free voice; the channel, or -1 when every voice is busy.
    int start();
    // Stops the play and lets the feed rest at once, so that what it lets go of (a song's
    // synthesiser) serves the next play straight away.
    void stop();
    // True from start until the feed has played to its end or it was stopped.
    bool active();

    // With the kit's mutex held, for the channel operations on its voice.
    void stopLocked();
    void setPausedLocked(bool paused);
    bool activeLocked() const { return voice_ != nullptr; }

    // One feeding step, from the feeder; false once the playback needs no more steps
    // until its next start (no play uses it, and its feed rests).
    bool feed();

private:
    static constexpr int bufferCount = 4;
    static constexpr int bufferFrames = 4096;

    void keepPlayingLocked();
    bool stoppedSince(unsigned session);
    // Lets the feed rest when no play uses it and it does not rest yet.
    void restIfUnused();

    std::mutex feedMutex_;          // held by a feeding step and while the feed is let rest
    std::unique_ptr<PcmFeed> feed_; // under feedMutex_
    bool feedResting_ = false;      // under feedMutex_: until a play uses the feed again
    std::array<ALuint, bufferCount> buffers_{};
    const ALenum format_;
    const int rate_;
    const int channelCount_;

    // Under the kit's mutex.
    Voice* voice_ = nullptr;     // while active
    std::vector<ALuint> idle_;   // buffers not queued on the voice
    unsigned session_ = 0;       // counts starts and stops: decoded data of an older one is dropped
    bool rewindPending_ = false; // the feed goes back to its beginning before the next play
    bool ended_ = false;         // the feed has given everything; what is queued plays out
    bool paused_ = false;
};
