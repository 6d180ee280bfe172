#pragma once

#include "core/boundary/command_registry.h"

class gxAudio;

// The sound command module's audio object; null when the machine has no sound output,
// and the program then runs silent.
extern gxAudio* gx_audio;

// The module's steps. Creation always succeeds, with or without an audio object.
bool audio_create();
bool audio_destroy();
void audio_register(RegisterSymbol callback);
