#include "platform/sound/sound_decoders.h"

#include "platform/sound/float_samples.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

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

} // namespace

bool decodeWithSndfile(const std::vector<uint8_t>& bytes, DecodedSound& sound) {
    SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile memory{bytes};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(
        sf_open_virtual(&io, SFM_READ, &info, &memory), sf_close);
    if (!file || info.channels <= 0) return false;
    sound.channels = info.channels;
    sound.rate = info.samplerate;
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
        sound.samples.resize(static_cast<size_t>((frames + got) * info.channels));
        std::transform(part.begin(), partEnd, sound.samples.begin() + frames * info.channels,
                       sampleFromFloat);
        frames += got;
    }
    return sf_error(file.get()) == SF_ERR_NO_ERROR && frames > 0 && frames >= info.frames &&
           sound.rate > 0;
}
