/*
 * Keeps a sound's pitch, volume and pan in its own fields and writes them into the kit sample
 * lazily. The setters store a value and clear applied_. Each play calls applyDefaults first, which
 * copies all four fields at once and then does nothing until the next change. Looping goes
 * straight to the sample.
 */
#include "media/audio/gx_sound.h"

#include "media/audio/audio_levels.h"
#include "media/audio/gx_audio.h"

#include "platform/sound/sound_sample.h"

gxSound::gxSound(gxAudio* audio, SoundSample* sample)
    : audio_(audio), frequency_(sample->defaults().frequency), volume_(sample->defaults().volume),
      pan_(sample->defaults().pan), priority_(sample->defaults().priority), sample_(sample) {}

gxSound::~gxSound() { delete sample_; }

void gxSound::applyDefaults() {
    if (applied_) return;
    sample_->setDefaults({frequency_, volume_, pan_, priority_});
    applied_ = true;
}

gxChannel* gxSound::play() {
    applyDefaults();
    return audio_->playSample(*sample_);
}

gxChannel* gxSound::play3d(const float* position, const float* velocity) {
    applyDefaults();
    return audio_->play3dSample(*sample_, position, velocity);
}

void gxSound::setLoop(bool loop) { sample_->setLooping(loop); }

void gxSound::setPitch(int pitch) {
    frequency_ = pitch;
    applied_ = false;
}

void gxSound::setVolume(float volume) {
    // The field holds the level from volumeLevel, not the 0 to 1 value given.
    volume_ = volumeLevel(volume);
    applied_ = false;
}

void gxSound::setPan(float pan) {
    pan_ = panLevel(pan);
    applied_ = false;
}
