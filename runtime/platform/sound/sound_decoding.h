#pragma once

#include <cstdint>
#include <vector>

// A sound decoded whole: interleaved 16-bit frames.
struct DecodedSound {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
};

// The whole sound in a file's bytes (WAV, AIFF, OGG, FLAC, MP3 and the other formats of
// the sample library), or false when they are no sound the decoders know or their frames
// stop short of what the file's header promises. Whatever the bytes, nothing is printed.
bool decodeSound(const std::vector<uint8_t>& bytes, DecodedSound& sound);
