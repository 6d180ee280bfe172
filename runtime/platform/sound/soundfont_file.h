#pragma once

#include <fluidsynth.h>

#include <string>

// Reads a soundfont file into the synthesiser, its presets chosen as FluidSynth's own
// loading chooses them; the font's id, or FLUID_FAILED when the file holds no soundfont
// that loads (missing, unreadable, damaged, cut short, a folder, anything else). Says
// nothing on standard error, whatever the file holds. The first read sets GLib's default
// handler for good: it drops what a thread logs while it reads and hands on every other
// message to GLib's own handler.
int loadSoundfontFile(fluid_synth_t* synth, const std::string& path);
