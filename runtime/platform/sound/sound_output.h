#pragma once

#include <cstdint>

// The sound kit's output: one device and its mixer for the whole process. Everything in
// this folder plays through it; while it is closed, the kit's operations do nothing and
// its loads and plays fail.

// A vector in the scene's coordinates: left-handed, x right, y up, z forward.
struct SoundVector {
    float x = 0, y = 0, z = 0;
};

// Opens the output at `rate` Hz with `channels` voices for samples, streams and songs.
// False when it is open already or no device can be opened: the caller goes on silent.
bool openSoundOutput(int rate, int channels);
void closeSoundOutput();

// Tests choose a loopback output, which mixes only when renderLoopbackSound asks and
// whose streams and songs are fed only then (on the rendering thread, in step with the
// rendering). Takes effect at the next openSoundOutput.
void useLoopbackSoundOutput(bool loopback);
// Mixes exactly `frames` stereo frames of 16-bit samples, left first, into `samples`,
// feeding every stream and song before each part of at most 1024 frames. False when the
// open output is not a loopback one.
bool renderLoopbackSound(int16_t* samples, int frames);

// 3D sounds fade with distance as 1 / (1 + rolloff x (distance - 1)); Doppler shifts are
// scaled by `doppler`; `distance` is the number of scene units in a metre, which sets the
// speed of sound for the Doppler effect.
void setSound3dFactors(float rolloff, float doppler, float distance);
// Where the listener is, how it moves and where it faces.
void setSoundListener(const SoundVector& position, const SoundVector& velocity,
                      const SoundVector& forward, const SoundVector& up);

// The listener as the output holds it, in the scene's coordinates: what setSoundListener
// last placed.
struct SoundListenerPlacement {
    SoundVector position, velocity, forward, up;
};
// False while the output is closed.
bool readSoundListener(SoundListenerPlacement& placement);
