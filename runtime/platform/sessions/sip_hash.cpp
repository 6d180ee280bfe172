/*
 * Computes SipHash-2-4 of a byte span under a 128-bit key. The two key halves seed four state
 * words, each whole 8-byte little-endian word is absorbed with two rounds, and a final word
 * carries the leftover bytes and the length. Four more rounds then fold the state into 64 bits.
 */
#include "platform/sessions/sip_hash.h"

namespace {

// Callers pass only 13, 16, 17, 21 and 32, so neither shift is ever by 64.
uint64_t rotate(uint64_t value, int bits) { return value << bits | value >> (64 - bits); }

uint64_t littleEndian64(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

struct SipState {
    uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = rotate(v1, 13) ^ v0;
        v0 = rotate(v0, 32);
        v2 += v3;
        v3 = rotate(v3, 16) ^ v2;
        v0 += v3;
        v3 = rotate(v3, 21) ^ v0;
        v2 += v1;
        v1 = rotate(v1, 17) ^ v2;
        v2 = rotate(v2, 32);
    }

    void absorb(uint64_t word) {
        v3 ^= word;
        round();
        round();
        v0 ^= word;
    }
};

} // namespace

uint64_t sipHash24(const uint8_t (&key)[16], const uint8_t* data, size_t size) {
    const uint64_t k0 = littleEndian64(key);
    const uint64_t k1 = littleEndian64(key + 8);
    SipState state{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull,
                   k0 ^ 0x6c7967656e657261ull, k1 ^ 0x7465646279746573ull};
    // For size 13, whole is 8: one word is absorbed here and five bytes are left over.
    const size_t whole = size - size % 8;
    for (size_t at = 0; at < whole; at += 8) state.absorb(littleEndian64(data + at));
    // The last word holds the bytes left over and, in its top byte, the input's length.
    uint64_t last = static_cast<uint64_t>(size & 0xff) << 56;
    // For size 13, last holds 13 in its top byte and bytes 8 to 12 in its low five; for size 0 it
    // is 0, and it is absorbed all the same.
    for (size_t at = whole; at < size; ++at)
        last |= static_cast<uint64_t>(data[at]) << (8 * (at - whole));
    state.absorb(last);
    // Changing v2 marks the start of finalisation, which sets it apart from the absorbing rounds.
    state.v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}
