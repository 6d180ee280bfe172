/*
 * Implements the four channel kinds on the platform's sound kit: sample plays and streams on
 * numbered kit channels, music songs, and the CD drive. Volume and pan fractions pass through
 * volumeLevel and panLevel before reaching the kit. Kinds that cannot change pitch or pan leave
 * those calls empty.
 */
#include "media/audio/channel_kinds.h"

#include "media/audio/audio_levels.h"

#include "platform/sound/cd_audio.h"
#include "platform/sound/music_song.h"
#include "platform/sound/sound_channels.h"
#include "platform/sound/sound_stream.h"

namespace {

// Copies the first three floats into a kit vector.
SoundVector vectorOf(const float* xyz) { return {xyz[0], xyz[1], xyz[2]}; }

} // namespace

void gxSoundChannel::stop() { stopChannel(kitChannel_); }
void gxSoundChannel::setPaused(bool paused) { setChannelPaused(kitChannel_, paused); }
void gxSoundChannel::setPitch(int pitch) { setChannelFrequency(kitChannel_, pitch); }
// A volume of 0.5 reaches the kit as level 127.
void gxSoundChannel::setVolume(float volume) { setChannelVolume(kitChannel_, volumeLevel(volume)); }
void gxSoundChannel::setPan(float pan) { setChannelPan(kitChannel_, panLevel(pan)); }

void gxSoundChannel::set3d(const float* position, const float* velocity) {
    setChannel3d(kitChannel_, vectorOf(position), vectorOf(velocity));
}

bool gxSoundChannel::isPlaying() { return channelPlaying(kitChannel_); }

gxStreamChannel::~gxStreamChannel() { delete stream_; }

void gxStreamChannel::stop() {
    stream_->stop();
    // The kit channel is forgotten after stopping, and later calls pass -1 until restart plays the
    // stream again.
    kitChannel_ = -1;
}

void gxStreamChannel::setPaused(bool paused) { setChannelPaused(kitChannel_, paused); }
void gxStreamChannel::setPitch(int pitch) { setChannelFrequency(kitChannel_, pitch); }
void gxStreamChannel::setVolume(float volume) {
    setChannelVolume(kitChannel_, volumeLevel(volume));
}
void gxStreamChannel::setPan(float pan) { setChannelPan(kitChannel_, panLevel(pan)); }
bool gxStreamChannel::isPlaying() { return channelPlaying(kitChannel_); }

void gxStreamChannel::restart() {
    // Restart stops the stream before playing it and then keeps the kit channel that the new play
    // gives.
    stop();
    kitChannel_ = stream_->play();
}

gxMusicChannel::~gxMusicChannel() { delete song_; }

void gxMusicChannel::stop() { song_->stop(); }
void gxMusicChannel::setPaused(bool paused) { song_->setPaused(paused); }
void gxMusicChannel::setVolume(float volume) { song_->setMasterVolume(volumeLevel(volume)); }
// Playing means the song has not finished.
bool gxMusicChannel::isPlaying() { return !song_->finished(); }
void gxMusicChannel::restart() { song_->play(); }

// CD calls act on the drive itself, and the channel keeps no state of its own.
void gxCDChannel::stop() { stopCd(); }
void gxCDChannel::setPaused(bool paused) { setCdPaused(paused); }
void gxCDChannel::setVolume(float volume) { setCdVolume(volumeLevel(volume)); }
