#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <memory>
#include <vector>

// A FluidSynth synthesiser at an output rate with the shared soundfont, and the player of
// its song, which advances with the samples rendered, not with the clock. A song holds one
// only while it plays: the one given back last is kept for the next song (whichever it
// is) for as long as the process lives, so that a play need not make one, and processes
// forked after it find it made. Each is used by one thread at a time; several work on
// different threads at once, since each of their calls holds soundfontUsers().
class MidiSynth {
public:
    // Null when no soundfont is installed or the synthesiser cannot start.
    static std::unique_ptr<MidiSynth> take(int rate);
    // Stops its song and keeps it for the next take, in place of one kept before.
    static void giveBack(std::unique_ptr<MidiSynth> synth);
    // The synthesisers that exist, the one kept for the next song included.
    static int count();
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Whether FluidSynth's player reads the song and finds something to play after its
    // start; the song does not play from it (startSong plays it).
    bool songPlays(const std::vector<uint8_t>& bytes);
    // Silences every voice and starts a player of the song from its beginning; false when
    // the player does not start.
    bool startSong(const std::vector<uint8_t>& bytes);
    // Renders `frames` stereo frames of the song (and of the notes that still sound).
    bool render(int16_t* samples, int frames);
    // The frames that the synthesiser renders at a time: the player reads its song in the
    // first such block.
    int blockFrames() const;
    // The player of the song started last.
    fluid_player_t* player() const { return player_; }

private:
    MidiSynth();
    static std::unique_ptr<MidiSynth> make(int rate);
    void stopSong();
    void restartChorus();
    void setEffects(bool on);

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    int rate_ = 0;
};
