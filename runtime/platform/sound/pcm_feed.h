#pragma once

#include <cstdint>

// A decoder that a stream or song is fed from: interleaved 16-bit frames in a format
// that stays the same from opening to closing. Used by one feeding step at a time.
class PcmFeed {
public:
    // What read() gives while a feed that is read ahead has nothing ready yet.
    static constexpr int notReady = -1;

    virtual ~PcmFeed() = default;
    virtual int rate() const = 0;
    virtual int channelCount() const = 0; // 1 or 2
    // Up to `frames` frames; 0 at the end (or after an error that ends the sound), and
    // notReady while the rest has not come yet (only from a feed that is read ahead).
    virtual int read(int16_t* samples, int frames) = 0;
    // Back to the beginning; false when that is impossible (the feed then stays ended).
    virtual bool rewind() = 0;
    // No play uses the feed (it was stopped or played to its end, and not started again):
    // it may let go of what only playing needs until its next rewind.
    virtual void rest() {}
    // From any thread: a read or rewind under way (or to come) gives up as soon as it
    // can, so that closing never waits long for a slow source.
    virtual void cancel() {}
};
