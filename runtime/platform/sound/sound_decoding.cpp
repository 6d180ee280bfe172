#include "platform/sound/sound_decoding.h"

#include "platform/sound/sound_containers.h"
#include "platform/sound/sound_decoders.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t littleEndian32(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A chunk of a RIFF WAVE file: where its contents start and their size as its header says.
struct WavChunk {
    uint64_t at = 0;
    uint32_t size = 0;
};

// The file's first chunk of that name; false when it has none or is no RIFF WAVE.
bool findWavChunk(const std::vector<uint8_t>& bytes, const char* name, WavChunk& chunk) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    for (uint64_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = littleEndian32(bytes.data() + at + 4);
        if (std::memcmp(bytes.data() + at, name, 4) == 0) {
            chunk = {at + 8, size};
            return true;
        }
        at += 8 + uint64_t(size) + (size & 1);
    }
    return false;
}

// libsndfile plays what there is of a WAV whose samples stop short of its data chunk's
// length. Such a file was cut short and is refused like any other broken file. 0 and
// 0xFFFFFFFF are lengths that streaming writers leave when they cannot know it.
bool wavCutShort(const std::vector<uint8_t>& bytes) {
    WavChunk data;
    return findWavChunk(bytes, "data", data) && data.size != 0 && data.size != 0xFFFFFFFF &&
           data.at + data.size > bytes.size();
}

// A WAV of MPEG layer III frames (format tag 0x55) holds them in its data chunk.
bool wavOfMpegAudio(const std::vector<uint8_t>& bytes, WavChunk& data) {
    constexpr uint8_t mpegLayer3[] = {0x55, 0x00};
    WavChunk format;
    return findWavChunk(bytes, "fmt ", format) && format.size >= 2 &&
           format.at + 2 <= bytes.size() &&
           std::memcmp(bytes.data() + format.at, mpegLayer3, 2) == 0 &&
           findWavChunk(bytes, "data", data);
}

} // namespace

// The sample library reads MPEG audio too, but through a decoder that it does not tell to
// keep quiet, which prints what it finds wrong in a damaged stream: MPEG audio goes to a
// decoder of our own, and the library sees only the containers it knows otherwise.
bool decodeSound(const std::vector<uint8_t>& bytes, DecodedSound& sound) {
    if (wavCutShort(bytes)) return false;
    WavChunk data;
    if (wavOfMpegAudio(bytes, data)) {
        // A streaming writer leaves the length 0 when it cannot know it.
        const uint64_t rest = bytes.size() - data.at;
        const uint64_t size = data.size == 0 ? rest : std::min<uint64_t>(data.size, rest);
        return decodeMpegAudio(bytes.data() + data.at, size, sound);
    }
    if (inSampleLibraryContainer(bytes)) return decodeWithSndfile(bytes, sound);
    return decodeMpegAudio(bytes.data(), bytes.size(), sound);
}
