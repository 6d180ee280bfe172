#pragma once

// The output's shared state, for this folder only.

#include <AL/al.h>

#include <memory>
#include <mutex>
#include <vector>

class Feeder;
class SoundSample;
class StreamingPlayback;

// One voice of the output: an OpenAL source and the play it serves.
struct Voice {
    ALuint source = 0;
    unsigned generation = 0;               // counts its plays; part of the channel number
    const SoundSample* sample = nullptr;   // the sample of a sample play
    StreamingPlayback* playback = nullptr; // the stream or song that holds it
    bool threeD = false;
    bool stereo = false;
    int nativeRate = 1;
    // Known to play nothing: never started, or stopped here since its last start. Asking
    // OpenAL for a source's state costs a search of its mixing voices.
    bool idle = true;
};

struct SoundKit {
    // Guards the voices and what the playbacks keep about their voices. Held briefly:
    // nothing decodes under it.
    std::mutex mutex;
    std::vector<Voice> voices;
    size_t nextVoice = 0; // where the search for a free voice starts
    int rate = 0;
    float rolloff = 1;
    std::unique_ptr<Feeder> feeder;
};

// The open output's state, or null.
SoundKit* soundKit();

// With the kit's mutex held:
// The voice a channel number names while its play lasts, or null.
Voice* voiceOfChannel(SoundKit& kit, int channel);
int channelOfVoice(const SoundKit& kit, const Voice& voice);
// A voice that plays nothing, given a new generation for a new play, or null when every
// voice is busy. Its source keeps the buffer and looping of its last play: the new play
// sets both.
Voice* takeFreeVoice(SoundKit& kit);
// Plays beside the listener: no distance, no Doppler, panned.
void placeBeside(Voice& voice, int pan);
void setVoiceVolume(const Voice& voice, int volume);
void setVoiceFrequency(const Voice& voice, int hertz);
