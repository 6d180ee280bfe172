#include "platform/sound/sound_sample.h"

#include "platform/files/whole_file.h"
#include "platform/sound/sound_kit.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Decoded sound: interleaved 16-bit frames.
struct Pcm {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
};

// libsndfile reads the file's bytes from memory.
struct MemoryFile {
    const std::vector<uint8_t>& bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* file) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(file)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? memory->position
                                                 : memoryLength(file);
    const sf_count_t target = base + offset;
    if (target < 0 || target > memoryLength(file)) return -1;
    return memory->position = target;
}

sf_count_t memoryRead(void* into, sf_count_t count, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const sf_count_t left = memoryLength(file) - memory->position;
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
    if (taken > 0) // an empty file has no bytes to copy from
        std::memcpy(into, memory->bytes.data() + memory->position, static_cast<size_t>(taken));
    memory->position += taken;
    return taken;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* file) { return static_cast<MemoryFile*>(file)->position; }

uint32_t littleEndian32(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// libsndfile plays what there is of a WAV whose samples stop short of its data chunk's
// length. Such a file was cut short and is refused like any other broken file. 0 and
// 0xFFFFFFFF are lengths that streaming writers leave when they cannot know it.
bool wavCutShort(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    for (uint64_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = littleEndian32(bytes.data() + at + 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0)
            return size != 0 && size != 0xFFFFFFFF && at + 8 + size > bytes.size();
        at += 8 + uint64_t(size) + (size & 1);
    }
    return false;
}

// A float sample of -1 to 1 as a 16-bit one. A float file may hold louder samples, which
// clip, and NaNs, which are silence.
int16_t sampleOf(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
}

// The whole sound, or false when the bytes are no sound the decoder knows or their
// frames stop short of what the file's header promises.
bool decode(const std::vector<uint8_t>& bytes, Pcm& pcm) {
    SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile memory{bytes};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(
        sf_open_virtual(&io, SFM_READ, &info, &memory), sf_close);
    if (!file || info.channels <= 0) return false;
    pcm.channels = info.channels;
    pcm.rate = info.samplerate;
    // The header's length is not trusted for the allocation: decode in parts. They are
    // read as floats, which the library scales to -1..1 from every sample format; its
    // 16-bit reads give float and double samples unscaled, so that they all become 0.
    constexpr sf_count_t partSamples = 65536;
    const sf_count_t partFrames = std::max<sf_count_t>(1, partSamples / info.channels);
    std::vector<float> part(static_cast<size_t>(partFrames * info.channels));
    sf_count_t frames = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), part.data(), partFrames);
        if (got <= 0) break;
        const auto partEnd = part.begin() + got * info.channels;
        pcm.samples.resize(static_cast<size_t>((frames + got) * info.channels));
        std::transform(part.begin(), partEnd, pcm.samples.begin() + frames * info.channels,
                       sampleOf);
        frames += got;
    }
    return sf_error(file.get()) == SF_ERR_NO_ERROR && frames > 0 && frames >= info.frames &&
           pcm.rate > 0;
}

void mixToMono(Pcm& pcm) {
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
    Pcm pcm;
    try {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(hostPath, bytes) || wavCutShort(bytes) || !decode(bytes, pcm))
            return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr; // decoded, it is too big for the memory left
    }
    // Only 2D sounds keep two channels: a 3D sound is one point in the scene.
    if (threeD || pcm.channels > 2) mixToMono(pcm);
    ALuint buffer = 0;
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
        alSourceStop(voice.source);
        detachVoiceBuffer(voice);
        voice.sample = nullptr;
        voice.idle = true;
    }
    alDeleteBuffers(1, &buffer_);
}
