/*
 * Decodes a file whole, mixes it to mono when it plays in 3D or has more than two channels, and
 * uploads it as one OpenAL buffer that the SoundSample owns. The destructor, under the kit's
 * mutex, first stops and detaches every voice that plays the sample, and only then deletes the
 * buffer.
 */
#include "platform/sound/sound_sample.h"

#include "platform/files/whole_file.h"
#include "platform/sound/sound_decoding.h"
#include "platform/sound/sound_kit.h"

#include <new>

namespace {

// Averages each frame's channels in place. Frame f reads from index f times channels or later, so
// no unread sample is overwritten: for example, stereo 100 and -50 give 25.
void mixToMono(DecodedSound& pcm) {
    if (pcm.channels == 1) return;
    const size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
    for (size_t frame = 0; frame < frames; ++frame) {
        int sum = 0;
        for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[frame * pcm.channels + c];
        pcm.samples[frame] = static_cast<int16_t>(sum / pcm.channels);
    }
    pcm.samples.resize(frames);
    pcm.channels = 1;
}

} // namespace

SoundSample::SoundSample(unsigned buffer, int rate, bool stereo, bool threeD)
    : buffer_(buffer), rate_(rate), stereo_(stereo), threeD_(threeD) {
    defaults_.frequency = rate;
}

SoundSample* SoundSample::load(const std::string& hostPath, bool threeD) {
    if (!soundKit()) return nullptr;
    DecodedSound pcm;
    try {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(hostPath, bytes) || !decodeSound(bytes, pcm)) return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr; // decoded, it is too big for the memory left
    }
    // Only 2D sounds keep two channels: a 3D sound is one point in the scene.
    if (threeD || pcm.channels > 2) mixToMono(pcm);
    ALuint buffer = 0;
    // Clears any earlier error, so that the check below sees only these two calls.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size() * 2), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    return new SoundSample(buffer, pcm.rate, pcm.channels == 2, threeD);
}

SoundSample::~SoundSample() {
    SoundKit* kit = soundKit();
    if (!kit) return;
    std::lock_guard<std::mutex> lock(kit->mutex);
    for (Voice& voice : kit->voices) {
        if (voice.sample != this) continue;
        // The source must be stopped before its buffer can be taken off.
        alSourceStop(voice.source);
        detachVoiceBuffer(voice);
        voice.sample = nullptr;
        voice.idle = true;
    }
    alDeleteBuffers(1, &buffer_);
}
