#pragma once

#include "platform/sound/pcm_feed.h"

#include <cstdint>
#include <memory>
#include <vector>

class MidiSynth;

// A MIDI file played by FluidSynth with the system's default soundfont, in stereo at
// the output's rate, once. It ends when its last event has played and its notes have
// sounded out, half a second after that event at the latest. It holds a synthesiser from
// its opening or a rewind (which every play starts with) until it rests.
class MidiFeed final : public PcmFeed {
public:
    static bool isMidi(const std::vector<uint8_t>& bytes);
    // Null when no soundfont is installed, the synthesiser cannot start, or the bytes are
    // no song that plays (one that FluidSynth's player cannot read, or with nothing to play
    // after its start).
    static std::unique_ptr<MidiFeed> open(std::vector<uint8_t> bytes, int rate);
    ~MidiFeed() override;

    int rate() const override { return rate_; }
    int channelCount() const override { return 2; }
    int read(int16_t* samples, int frames) override;
    bool rewind() override;
    void rest() override;

private:
    MidiFeed(std::vector<uint8_t> bytes, int rate);
    bool startPlayer();

    std::unique_ptr<MidiSynth> synth_;
    const std::vector<uint8_t> bytes_;
    const int rate_;
    // Since the player started: it loads the song as it renders its first part, and
    // knows the song's last event only then.
    bool songLoaded_ = false;
    int framesAfterLastEvent_ = 0;
    bool soundedOut_ = false;
};
