#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <memory>
#include <vector>

// A FluidSynth synthesiser at an output rate with the system's default soundfont loaded,
// and the player of its song, which advances with the samples rendered, not with the
// clock. Making one reads the whole soundfont (megabytes of samples; a second or more
// under emulation), so the one that a song gave back last is kept for the next song for as
// long as the process lives, and processes forked after it find it made.
class MidiSynth {
public:
    // Null when no soundfont is installed or the synthesiser cannot start.
    static std::unique_ptr<MidiSynth> take(int rate);
    // Stops its song and keeps it for the next take, in place of one kept before.
    static void giveBack(std::unique_ptr<MidiSynth> synth);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Silences every voice and starts a player of the song from its beginning; false when
    // the player does not start.
    bool startSong(const std::vector<uint8_t>& bytes);
    fluid_synth_t* synth() const { return synth_; }
    // The player of the song started last.
    fluid_player_t* player() const { return player_; }

private:
    MidiSynth() = default;
    static std::unique_ptr<MidiSynth> make(int rate);
    void stopSong();

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    int rate_ = 0;
};
