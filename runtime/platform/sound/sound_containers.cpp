#include "platform/sound/sound_containers.h"

#include <string_view>

namespace {

using namespace std::string_view_literals;

// The bytes a container begins with, and where it needs them, more at a later place.
struct Signature {
    std::string_view start;
    size_t laterAt = 0;
    std::string_view later = {};
};

constexpr Signature signatures[] = {
    {"RIFF"sv, 8, "WAVE"sv},                // WAV
    {"RIFX"sv, 8, "WAVE"sv},                // big-endian WAV
    {"RF64"sv, 8, "WAVE"sv},                // RF64
    {"riff"sv},                             // Wave64
    {"FORM"sv, 8, "AIFF"sv},                // AIFF
    {"FORM"sv, 8, "AIFC"sv},                // AIFF-C
    {"FORM"sv, 8, "8SVX"sv},                // Amiga IFF
    {"FORM"sv, 8, "16SV"sv},                // Amiga IFF, 16 bits
    {".snd"sv},                             // Sun and NeXT
    {"dns."sv},                             // little-endian Sun
    {"fap "sv},                             // Ensoniq PARIS, big-endian
    {" paf"sv},                             // Ensoniq PARIS, little-endian
    {"NIST"sv},                             // NIST Sphere
    {"Creative"sv},                         // Creative voice
    {"\0\0\x03\xe8\0\0\0\x01\0\0\0\x01"sv}, // Matlab 4, big-endian
    {"\0\0\0\0\x01\0\0\0\x01\0\0\0"sv},     // Matlab 4, little-endian
    {"MATLAB 5"sv},                         // Matlab 5
    {"PVF1"sv},                             // portable voice
    {"Extended Ins"sv},                     // FastTracker 2 instrument
    {"caff"sv, 8, "desc"sv},                // Core Audio
    {"OggS"sv},                             // Ogg Vorbis and Opus
    {"ALawSoundFil"sv},                     // Psion
    {"fLaC"sv},                             // FLAC
    {"2BIT"sv},                             // Audio Visual Research
};

bool startsWith(const uint8_t* bytes, size_t size, size_t at, std::string_view text) {
    return at + text.size() <= size &&
           std::string_view(reinterpret_cast<const char*>(bytes) + at, text.size()) == text;
}

bool hasSignature(const uint8_t* bytes, size_t size) {
    for (const Signature& signature : signatures)
        if (startsWith(bytes, size, 0, signature.start) &&
            (signature.later.empty() ||
             startsWith(bytes, size, signature.laterAt, signature.later)))
            return true;
    return false;
}

// Containers known by some bits of their first bytes, or by their length.
bool hasNumericHeader(const uint8_t* b, size_t size) {
    if (size < 12) return false;
    const bool ircam = (b[0] == 0x64 && b[1] == 0xA3 && (b[2] & 0xF8) == 0 && b[3] == 0) ||
                       (b[0] == 0 && (b[1] & 0xF8) == 0 && b[2] == 0xA3 && b[3] == 0x64);
    const bool sampleDump = b[0] == 0xF0 && b[1] == 0x7E && (b[2] & 0x80) == 0 && b[3] == 0x01;
    const bool akai = b[0] == 0x01 && b[1] == 0x04;
    // HTK: a count of 16-bit samples, a sample period, then sample size 2 and kind 0.
    const uint64_t samples = uint64_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    const bool htk = b[8] == 0 && b[9] == 2 && b[10] == 0 && b[11] == 0 && 12 + 2 * samples == size;
    return ircam || sampleDump || akai || htk;
}

// The size of the ID3v2 tag the bytes begin with, footer included; 0 where there is none.
size_t id3TagSize(const uint8_t* bytes, size_t size) {
    if (size < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3' || bytes[3] < 2 ||
        bytes[3] > 4)
        return 0;
    const size_t body = size_t(bytes[6] & 0x7F) << 21 | size_t(bytes[7] & 0x7F) << 14 |
                        size_t(bytes[8] & 0x7F) << 7 | size_t(bytes[9] & 0x7F);
    const size_t footer = bytes[5] & 0x10 ? 10 : 0;
    return 10 + body + footer;
}

} // namespace

bool inSampleLibraryContainer(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    for (size_t tag; (tag = id3TagSize(bytes.data() + at, bytes.size() - at)) > 0;) {
        if (tag > bytes.size() - at) return false;
        at += tag;
    }
    const uint8_t* start = bytes.data() + at;
    const size_t size = bytes.size() - at;
    return hasSignature(start, size) || hasNumericHeader(start, size);
}
