#pragma once

#include <fluidsynth.h>

#include <mutex>

// The system's default soundfont, read once in the process and lent to every MIDI
// synthesiser. One loaded FluidSynth font serves any number of synthesisers: its presets
// start their voices on the synthesiser that plays the note, and its samples are only
// read. It stays loaded until the process ends, so processes forked after it find it read.

// Adds the font to a new synthesiser that has no font, reading it with that
// synthesiser's loader the first time; false when no soundfont is installed or it cannot
// be read. Call with soundfontUsers() held.
bool lendSoundfont(fluid_synth_t* synth, fluid_settings_t* settings);
// Takes the font out of a synthesiser that is about to be deleted, which would free it.
// Call with soundfontUsers() held.
void takeBackSoundfont(fluid_synth_t* synth);

// Held around every call into a synthesiser that has the font: FluidSynth counts the
// users of a font and of its samples in plain integers, which its channels and voices
// change as they take and leave presets and samples, whichever synthesiser they belong to.
std::mutex& soundfontUsers();

// How often the soundfont was read from its file in this process.
int soundfontReads();
