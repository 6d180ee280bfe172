/*
 * Maps plays of samples and streams onto the SoundKit's pool of OpenAL sources (voices). A channel
 * number packs a voice's index with a generation that takeFreeVoice bumps on every hand-out, so
 * voiceOfChannel rejects the numbers of earlier plays. Every public call locks the kit's mutex,
 * through onChannel or startSample, before it touches a voice. Voices that a StreamingPlayback
 * drives are handed to its methods under that lock. Source properties are cached in voice.settings
 * so that unchanged values are not sent to OpenAL again.
 */
#include "platform/sound/sound_channels.h"

#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_sample.h"
#include "platform/sound/streaming_playback.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace {

// A channel number: the voice's index in the low 16 bits, its generation above (kept
// positive, so that -1 stays "no channel").
constexpr int indexBits = 16;
constexpr unsigned generationMask = 0x7FFF;

// The default angles of a stereo sound's channels, left and right of straight ahead.
constexpr float halfTurn = 3.14159265f;
// Pi over six: each channel sits 30 degrees off centre.
constexpr float stereoSpread = halfTurn / 6;
// Ninety degrees: straight out to one side.
constexpr float quarterTurn = halfTurn / 2;

ALint sourceState(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// A paused source counts as busy, so takeFreeVoice never hands out a paused voice.
bool sourceBusy(ALuint source) {
    const ALint state = sourceState(source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Scene coordinates are left-handed, OpenAL's right-handed: z changes sign.
void setSourceVector(ALuint source, ALenum what, const SoundVector& v) {
    alSource3f(source, what, v.x, v.y, -v.z);
}

// The cache must match the source; a call that bypasses it has to update `last` itself, as
// detachVoiceBuffer does.
void setSourceInt(ALuint source, ALenum what, ALint value, ALint& last) {
    if (value == last) return;
    alSourcei(source, what, value);
    last = value;
}

void setSourceFloat(ALuint source, ALenum what, ALfloat value, ALfloat& last) {
    if (value == last) return;
    alSourcef(source, what, value);
    last = value;
}

// -1 left, 0 middle, 1 right; 128 is the exact middle.
float panPosition(int pan) {
    pan = std::clamp(pan, 0, 255);
    return pan >= 128 ? (pan - 128) / 127.0f : (pan - 128) / 128.0f;
}

// Switches back to world coordinates and the kit's rolloff, undoing what placeBeside sets for 2D
// voices.
void placeInScene(const SoundKit& kit, Voice& voice, const SoundVector& position,
                  const SoundVector& velocity) {
    setSourceInt(voice.source, AL_SOURCE_RELATIVE, AL_FALSE, voice.settings.relative);
    setVoiceRolloff(voice, kit.rolloff);
    setSourceVector(voice.source, AL_POSITION, position);
    setSourceVector(voice.source, AL_VELOCITY, velocity);
}

// A mono sound is panned by placing it on a half circle in front of the listener; a
// stereo one by turning both of its channels towards the side.
void setVoicePan(const Voice& voice, int pan) {
    const float p = panPosition(pan);
    if (voice.stereo) {
        // AL_STEREO_ANGLES counts positive angles to the left, so a pan to the right turns toward
        // -90 degrees. At p = 1 both channels end at -quarterTurn; at p = 0 they keep
        // ±stereoSpread.
        const float side = p >= 0 ? -quarterTurn : quarterTurn;
        const float amount = std::abs(p);
        const ALfloat angles[] = {stereoSpread + (side - stereoSpread) * amount,
                                  -stereoSpread + (side + stereoSpread) * amount};
        alSourcefv(voice.source, AL_STEREO_ANGLES, angles);
    } else {
        // The point lies on a unit circle, with OpenAL's -z ahead: p = 0 gives (0, 0, -1), and p =
        // 1 gives (1, 0, 0), to the right.
        alSource3f(voice.source, AL_POSITION, p, 0, -std::sqrt(1 - p * p));
    }
}

int startSample(const SoundSample& sample, const SoundVector& position,
                const SoundVector& velocity) {
    SoundKit* kit = soundKit();
    if (!kit) return -1;
    std::lock_guard<std::mutex> lock(kit->mutex);
    Voice* voice = takeFreeVoice(*kit);
    if (!voice) return -1;
    voice->sample = &sample;
    voice->threeD = sample.threeD();
    voice->stereo = sample.stereo();
    // This must be set before setVoiceFrequency, which divides by it.
    voice->nativeRate = sample.rate();
    const SoundSample::Defaults& defaults = sample.defaults();
    setSourceInt(voice->source, AL_BUFFER, static_cast<ALint>(sample.buffer()),
                 voice->settings.buffer);
    setSourceInt(voice->source, AL_LOOPING, sample.looping() ? AL_TRUE : AL_FALSE,
                 voice->settings.looping);
    setVoiceVolume(*voice, defaults.volume);
    setVoiceFrequency(*voice, defaults.frequency);
    if (voice->threeD)
        placeInScene(*kit, *voice, position, velocity);
    else
        placeBeside(*voice, defaults.pan);
    // The returned number carries the generation that takeFreeVoice just bumped.
    playVoice(*voice);
    return channelOfVoice(*kit, *voice);
}

// Runs op on the channel's voice with the kit's mutex held; nothing when the channel's
// play is over.
template <typename Op> void onChannel(int channel, Op op) {
    SoundKit* kit = soundKit();
    if (!kit) return;
    std::lock_guard<std::mutex> lock(kit->mutex);
    if (Voice* voice = voiceOfChannel(*kit, channel)) op(*kit, *voice);
}

} // namespace

// Example: the channel (3 << 16) | 2 names voice 2 only while that voice's masked generation is 3;
// after the voice is handed out again it gives null.
Voice* voiceOfChannel(SoundKit& kit, int channel) {
    if (channel < 0) return nullptr;
    const size_t index = static_cast<unsigned>(channel) & ((1u << indexBits) - 1);
    if (index >= kit.voices.size()) return nullptr;
    Voice& voice = kit.voices[index];
    return (voice.generation & generationMask) == static_cast<unsigned>(channel) >> indexBits
               ? &voice
               : nullptr;
}

int channelOfVoice(const SoundKit& kit, const Voice& voice) {
    // The index is not masked, so this relies on kit.voices holding at most 65536 voices.
    const auto index = static_cast<unsigned>(&voice - kit.voices.data());
    return static_cast<int>(index | (voice.generation & generationMask) << indexBits);
}

// Round-robin from nextVoice, at most one full lap; it returns null when every voice is busy.
// Voices owned by a playback are skipped. Voices that stopChannel marked idle are taken without
// asking OpenAL. Bumping the generation makes every older channel number of the voice stale.
Voice* takeFreeVoice(SoundKit& kit) {
    const size_t count = kit.voices.size();
    for (size_t tried = 0; tried < count; ++tried) {
        Voice& voice = kit.voices[kit.nextVoice];
        kit.nextVoice = (kit.nextVoice + 1) % count;
        if (voice.playback || (!voice.idle && sourceBusy(voice.source))) continue;
        ++voice.generation;
        voice.sample = nullptr;
        voice.threeD = false;
        voice.idle = false;
        return &voice;
    }
    return nullptr;
}

// Listener-relative, with no rolloff and zero velocity, so distance and Doppler do not change a 2D
// sound.
void placeBeside(Voice& voice, int pan) {
    setSourceInt(voice.source, AL_SOURCE_RELATIVE, AL_TRUE, voice.settings.relative);
    setVoiceRolloff(voice, 0);
    alSource3f(voice.source, AL_VELOCITY, 0, 0, 0);
    setVoicePan(voice, pan);
}

void setVoiceVolume(Voice& voice, int volume) {
    // For example, 300 clamps to a gain of 1.0, and 128 gives about 0.502.
    setSourceFloat(voice.source, AL_GAIN, std::clamp(volume, 0, 255) / 255.0f, voice.settings.gain);
}

void setVoiceFrequency(Voice& voice, int hertz) {
    // Pitch is the requested rate over the sample's own: 22050 on a 44100 sample gives 0.5, half
    // speed. Negative rates become 0.
    setSourceFloat(voice.source, AL_PITCH,
                   std::max(hertz, 0) / static_cast<float>(voice.nativeRate), voice.settings.pitch);
}

void setVoiceRolloff(Voice& voice, float rolloff) {
    setSourceFloat(voice.source, AL_ROLLOFF_FACTOR, rolloff, voice.settings.rolloff);
}

void playVoice(Voice& voice) {
    // The output is woken before the source plays; this path is also used to resume a paused
    // source.
    wakeSoundOutput();
    alSourcePlay(voice.source);
}

void detachVoiceBuffer(Voice& voice) {
    alSourcei(voice.source, AL_BUFFER, 0);
    // Written straight to the cache rather than through setSourceInt, so the unbind is always
    // sent.
    voice.settings.buffer = 0;
}

void readyVoiceForQueue(Voice& voice) {
    detachVoiceBuffer(voice);
    setSourceInt(voice.source, AL_LOOPING, AL_FALSE, voice.settings.looping);
    // Marks the cached buffer as unknown, so a later setSourceInt on AL_BUFFER, even with 0, is
    // not skipped as unchanged.
    voice.settings.buffer = -1;
}

// Zero vectors place a 3D sample at the origin, standing still.
int playSample(const SoundSample& sample) { return startSample(sample, {}, {}); }

int playSample3d(const SoundSample& sample, const SoundVector& position,
                 const SoundVector& velocity) {
    return startSample(sample, position, velocity);
}

void stopChannel(int channel) {
    onChannel(channel, [](SoundKit&, Voice& voice) {
        if (voice.playback) {
            voice.playback->stopLocked();
        } else {
            alSourceStop(voice.source);
            // Marks the voice so takeFreeVoice can reuse it without querying the source.
            voice.idle = true;
        }
    });
}

void setChannelPaused(int channel, bool paused) {
    onChannel(channel, [paused](SoundKit&, Voice& voice) {
        if (voice.playback) {
            voice.playback->setPausedLocked(paused);
            return;
        }
        // Playing a playing source would start it again from its beginning.
        const ALint state = sourceState(voice.source);
        // A stopped source is left as it is in both directions, so unpausing a finished sound does
        // not replay it.
        if (paused && state == AL_PLAYING) alSourcePause(voice.source);
        if (!paused && state == AL_PAUSED) playVoice(voice);
    });
}

void setChannelFrequency(int channel, int hertz) {
    onChannel(channel, [hertz](SoundKit&, Voice& voice) { setVoiceFrequency(voice, hertz); });
}

void setChannelVolume(int channel, int volume) {
    onChannel(channel, [volume](SoundKit&, Voice& voice) { setVoiceVolume(voice, volume); });
}

void setChannelPan(int channel, int pan) {
    onChannel(channel, [pan](SoundKit&, Voice& voice) {
        // A 3D voice is not panned, because setVoicePan's mono branch would overwrite its scene
        // position.
        if (!voice.threeD) setVoicePan(voice, pan);
    });
}

void setChannel3d(int channel, const SoundVector& position, const SoundVector& velocity) {
    onChannel(channel, [&](SoundKit& kit, Voice& voice) {
        // 2D voices are left alone, so they stay listener-relative.
        if (voice.threeD) placeInScene(kit, voice, position, velocity);
    });
}

bool channelPlaying(int channel) {
    // This stays false for -1, for stale channel numbers and when the output is closed, since op
    // never runs then.
    bool playing = false;
    onChannel(channel, [&playing](SoundKit&, Voice& voice) {
        playing = voice.playback ? voice.playback->activeLocked() : sourceBusy(voice.source);
    });
    return playing;
}
