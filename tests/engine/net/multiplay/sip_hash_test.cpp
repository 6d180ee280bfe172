#include "platform/sessions/sip_hash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The published values for the key 00 01 .. 0f and the message 00 01 02 .. of each length:
// one short of a word, one word and more, and several words.
TEST(SipHash, GivesThePublishedValues) {
    uint8_t key[16];
    for (uint8_t i = 0; i < 16; ++i) key[i] = i;
    uint8_t message[64];
    for (uint8_t i = 0; i < 64; ++i) message[i] = i;
    const struct {
        size_t length;
        uint64_t hash;
    } cases[] = {
        {0, 0x726fdb47dd0e0e31ull},
        {1, 0x74f839c593dc67fdull},
        {15, 0xa129ca6149be45e5ull},
        {63, 0x958a324ceb064572ull},
    };
    for (const auto& c : cases) EXPECT_EQ(sipHash24(key, message, c.length), c.hash) << c.length;
}

} // namespace
