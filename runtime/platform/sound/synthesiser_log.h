#pragma once

// FluidSynth's own log is off in the engine: a missing soundfont or a song that does not
// play is an answer for the caller, not a message. Takes effect once, before the first
// synthesiser is made or the first soundfont read; later calls do nothing.
void quietSynthesiser();
