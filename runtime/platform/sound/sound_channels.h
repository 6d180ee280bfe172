#pragma once

#include "platform/sound/sound_output.h"

class SoundSample;

// A channel is one play on one voice of the output. A channel number names the play, not
// the voice: once the voice has been given to another play, operations on the old number
// do nothing and it reports not playing. -1 is no channel.

// Plays the sample with its defaults on a free voice; -1 when every voice is busy or the
// output is closed. A 3D sample plays at the scene's origin.
int playSample(const SoundSample& sample);
// Plays a 3D sample at a place in the scene, moving at a velocity. A 2D sample ignores them.
int playSample3d(const SoundSample& sample, const SoundVector& position,
                 const SoundVector& velocity);

void stopChannel(int channel);
// Pausing keeps the channel playing (it resumes where it was).
void setChannelPaused(int channel, bool paused);
// The rate the channel's sound is played at, in Hz (its own rate plays it unchanged).
void setChannelFrequency(int channel, int hertz);
// 0 silent to 255 full.
void setChannelVolume(int channel, int volume);
// 0 left, 128 middle, 255 right; only sounds that are not 3D are panned.
void setChannelPan(int channel, int pan);
// Only 3D sounds move.
void setChannel3d(int channel, const SoundVector& position, const SoundVector& velocity);
// Playing or paused; a stream or song counts as playing until it has ended or stopped.
bool channelPlaying(int channel);
