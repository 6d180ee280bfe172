#pragma once

// The output's shared state, for this folder only.

#include <AL/al.h>

#include <memory>
#include <mutex>
#include <vector>

class Feeder;
class SoundSample;
class StreamingPlayback;

// What every play sets on its source, as last set there, so that a play sends OpenAL
// only what differs from the play before: setting a buffer makes OpenAL search its
// mixing voices, and most plays of a voice play the same sound the same way. -1 is "not
// known" and is never asked for.
struct SourceSettings {
    ALint buffer = -1;
    ALint looping = -1;
    ALint relative = -1;
    ALfloat gain = -1;
    ALfloat pitch = -1;
    ALfloat rolloff = -1;
};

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
    SourceSettings settings; // only the functions below set these on the source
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
// Starts the output's mixing, which waits from the opening for the first play.
void wakeSoundOutput();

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
void setVoiceVolume(Voice& voice, int volume);
void setVoiceFrequency(Voice& voice, int hertz);
void setVoiceRolloff(Voice& voice, float rolloff);
// Starts or resumes the voice's source; every play goes through here, so that the
// output is mixing by then.
void playVoice(Voice& voice);
// Takes the buffer off a stopped source.
void detachVoiceBuffer(Voice& voice);
// Readies a free voice for a stream: no buffer, no looping. The buffers that the stream
// queues leave its buffer not known.
void readyVoiceForQueue(Voice& voice);
