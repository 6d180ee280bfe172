// Built with sanitizers: the decoder must take damaged messages without reading or
// writing outside its buffers and without undefined behaviour, whatever it answers.
#include "platform/sessions/session_protocol.h"
#include "recorded_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Decodes a copy that holds exactly the given bytes, so that any read past them lands
// outside the allocation.
bool decodeExactly(const std::vector<uint8_t>& bytes, size_t size) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), bytes.data(), size);
    SessionMessage message;
    return decodeMessage(copy.get(), size, message);
}

std::vector<std::vector<uint8_t>> recordedMessages() {
    std::vector<std::vector<uint8_t>> recorded;
    for (const SessionMessage& message : sampleMessages())
        recorded.push_back(encodeMessage(message));
    return recorded;
}

TEST(SessionProtocolDamage, EveryTruncationIsRefused) {
    for (const std::vector<uint8_t>& bytes : recordedMessages()) {
        ASSERT_TRUE(decodeExactly(bytes, bytes.size()));
        for (size_t size = 0; size < bytes.size(); ++size) {
            // A payload is whole at any length past its header.
            const bool payloadWithData = bytes[6] == static_cast<uint8_t>(MessageKind::Payload) &&
                                         size >= messageHeaderSize + payloadHeaderSize;
            EXPECT_EQ(decodeExactly(bytes, size), payloadWithData)
                << "kind " << int(bytes[6]) << ", " << size << " bytes";
        }
    }
}

// Each byte of each message flipped in a few ways, then a bounded run of pseudo-random
// multi-byte damage from a fixed seed.
TEST(SessionProtocolDamage, FlippedBytesNeverBreakTheDecoder) {
    int decoded = 0, refused = 0;
    for (const std::vector<uint8_t>& original : recordedMessages()) {
        for (size_t at = 0; at < original.size(); ++at) {
            for (uint8_t mask : {0x01, 0x80, 0xFF, 0x7F}) {
                std::vector<uint8_t> bytes = original;
                bytes[at] ^= mask;
                (decodeExactly(bytes, bytes.size()) ? decoded : refused)++;
            }
        }
        uint32_t state = 0x9E3779B9u;
        for (int round = 0; round < 500; ++round) {
            std::vector<uint8_t> bytes = original;
            for (int flips = 0; flips < 3; ++flips) {
                state = state * 1664525u + 1013904223u;
                bytes[(state >> 8) % bytes.size()] ^= static_cast<uint8_t>(state >> 24 | 1);
            }
            state = state * 1664525u + 1013904223u;
            const size_t size = (state >> 8) % (bytes.size() + 1);
            (decodeExactly(bytes, size) ? decoded : refused)++;
        }
    }
    // Damage to the magic, version or kind is always refused; damage to a value may
    // still decode: both must have happened.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(refused, 0);
}

TEST(SessionProtocolDamage, ClaimedLengthsBeyondTheBytesAreRefused) {
    std::vector<uint8_t> accept = recordedMessages()[3];
    accept[messageHeaderSize + 32] = 0xFF; // peer count 255 + ...
    accept[messageHeaderSize + 33] = 0xFF;
    EXPECT_FALSE(decodeExactly(accept, accept.size()));
    std::vector<uint8_t> created = recordedMessages()[8];
    created[messageHeaderSize + 4] = 0xFF; // name length
    EXPECT_FALSE(decodeExactly(created, created.size()));
}

} // namespace
