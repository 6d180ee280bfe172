#pragma once

#include "platform/sound/sound_decoding.h"

#include <cstddef>

// The decoders behind decodeSound, each with decodeSound's contract for what it reads.

// The sample library (libsndfile), for the sounds in the containers it knows.
bool decodeWithSndfile(const std::vector<uint8_t>& bytes, DecodedSound& sound);

// MPEG audio (layers I to III), which has no container of its own: its frames may follow
// tags or junk.
bool decodeMpegAudio(const uint8_t* bytes, size_t size, DecodedSound& sound);
