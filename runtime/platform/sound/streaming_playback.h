#pragma once

#include "platform/sound/pcm_feed.h"
#include "platform/sound/sound_kit.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

// A feed played on a voice through a short queue of buffers that the feeding thread
// keeps full. The program's thread starts, stops and pauses it; only the feeding thread
// decodes (and rewinds, and lets a feed rest once no play uses it), so the program never
// waits for a decoder or a network.
class StreamingPlayback {
public:
    // Registers with the feeder of the open output (which must be open).
    explicit StreamingPlayback(std::unique_ptr<PcmFeed> feed);
    // Stops and leaves the feeder; waits for a feeding pass under way.
    ~StreamingPlayback();
    StreamingPlayback(const StreamingPlayback&) = delete;
    StreamingPlayback& operator=(const StreamingPlayback&) = delete;

    // From the beginning on a free voice; the channel, or -1 when every voice is busy.
    int start();
    void stop();
    // True from start until the feed has played to its end or it was stopped.
    bool active();

    // With the kit's mutex held, for the channel operations on its voice.
    void stopLocked();
    void setPausedLocked(bool paused);
    bool activeLocked() const { return voice_ != nullptr; }

    // One feeding step, from a feeder pass.
    void feed();

private:
    static constexpr int bufferCount = 4;
    static constexpr int bufferFrames = 4096;

    void keepPlayingLocked();

    std::unique_ptr<PcmFeed> feed_; // used by the feeding thread only
    bool feedResting_ = false;      // by the feeding thread: until a play uses the feed again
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
