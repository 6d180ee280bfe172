#include "platform/sound/sound_output.h"

#include "platform/sound/al_device.h"
#include "platform/sound/cd_drive.h"
#include "platform/sound/feeder.h"
#include "platform/sound/sound_kit.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <vector>

namespace {

// The speed of sound in metres per second, for Doppler shifts.
constexpr float speedOfSound = 343.3f;
// Loopback renders are split so that a feeding pass refills the stream queues
// (four buffers of 4096 frames) well before they run dry.
constexpr int renderPart = 1024;

bool loopbackChosen = false;

struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    // A device's mixer runs all the time once started, silence or not, and costs a
    // program that never plays a sound a share of a core (under emulation, several per
    // cent of a 3D frame). The device sleeps from its opening until the first play.
    std::atomic<bool> asleep{false};
    SoundKit kit;
};

Output* output = nullptr;

// Scene coordinates are left-handed, OpenAL's right-handed: z changes sign.
void setListenerVector(ALenum what, const SoundVector& v) { alListener3f(what, v.x, v.y, -v.z); }

SoundVector listenerVector(ALenum what) {
    SoundVector v;
    alGetListener3f(what, &v.x, &v.y, &v.z);
    v.z = -v.z;
    return v;
}

} // namespace

SoundKit* soundKit() { return output ? &output->kit : nullptr; }

void useLoopbackSoundOutput(bool loopback) { loopbackChosen = loopback; }

bool openSoundOutput(int rate, int channels) {
    if (output) return false;
    const bool loopback = loopbackChosen;
    ALCdevice* device = openAlDevice(loopback);
    if (!device) return false;
    // Loopback output is plain stereo, so that tests see the same panning everywhere.
    const ALCint loopbackAttributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
        ALC_SHORT_SOFT,           ALC_HRTF_SOFT,   ALC_FALSE};
    std::vector<ALCint> attributes = {ALC_FREQUENCY,      rate, ALC_MONO_SOURCES, channels,
                                      ALC_STEREO_SOURCES, 0};
    if (loopback)
        attributes.insert(attributes.end(), std::begin(loopbackAttributes),
                          std::end(loopbackAttributes));
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }

    output = new Output;
    output->device = device;
    output->context = context;
    output->loopback = loopback;
    // A loopback device mixes only when asked.
    if (!loopback && alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"))(
            device);
        output->asleep = true;
    }
    SoundKit& kit = output->kit;
    kit.rate = rate;
    std::vector<ALuint> sources(static_cast<size_t>(channels));
    alGetError();
    alGenSources(channels, sources.data());
    if (alGetError() != AL_NO_ERROR) {
        closeSoundOutput();
        return false;
    }
    kit.voices.resize(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) kit.voices[i].source = sources[i];
    kit.feeder = std::make_unique<Feeder>(loopback);
    return true;
}

void wakeSoundOutput() {
    if (!output || !output->asleep.exchange(false)) return;
    reinterpret_cast<LPALCDEVICERESUMESOFT>(
        alcGetProcAddress(output->device, "alcDeviceResumeSOFT"))(output->device);
}

void closeSoundOutput() {
    if (!output) return;
    SoundKit& kit = output->kit;
    kit.feeder.reset();
    closeCdDrive();
    for (const Voice& voice : kit.voices) alDeleteSources(1, &voice.source);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(output->context);
    alcCloseDevice(output->device);
    delete output;
    output = nullptr;
}

bool renderLoopbackSound(int16_t* samples, int frames) {
    if (!output || !output->loopback) return false;
    static const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    for (int done = 0; done < frames;) {
        const int part = std::min(renderPart, frames - done);
        output->kit.feeder->step();
        render(output->device, samples + 2 * done, part);
        done += part;
    }
    return true;
}

void setSound3dFactors(float rolloff, float doppler, float distance) {
    SoundKit* kit = soundKit();
    if (!kit) return;
    std::lock_guard<std::mutex> lock(kit->mutex);
    kit->rolloff = rolloff;
    for (Voice& voice : kit->voices)
        if (voice.threeD) setVoiceRolloff(voice, rolloff);
    alDopplerFactor(doppler);
    alSpeedOfSound(speedOfSound * distance);
}

void setSoundListener(const SoundVector& position, const SoundVector& velocity,
                      const SoundVector& forward, const SoundVector& up) {
    if (!output) return;
    setListenerVector(AL_POSITION, position);
    setListenerVector(AL_VELOCITY, velocity);
    const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

bool readSoundListener(SoundListenerPlacement& placement) {
    if (!output) return false;
    placement.position = listenerVector(AL_POSITION);
    placement.velocity = listenerVector(AL_VELOCITY);
    ALfloat orientation[6] = {};
    alGetListenerfv(AL_ORIENTATION, orientation);
    placement.forward = {orientation[0], orientation[1], -orientation[2]};
    placement.up = {orientation[3], orientation[4], -orientation[5]};
    return true;
}
