/*
 * Checks the session wire format byte for byte. encodeMessage writes an eight-byte header and then
 * each kind's fields, little-endian with no padding. decodeMessage takes back exactly what
 * encoding gives and refuses anything else. joinProof is pinned to SipHash-2-4 over both ids. The
 * small helpers build headers and join byte vectors, so an expected message reads as header +
 * body.
 */
#include "platform/sessions/session_protocol.h"
#include "platform/sessions/sip_hash.h"
#include "recorded_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The eight header bytes are the magic, version 4 as a little-endian 16-bit value, the kind, and a
// reserved byte that must stay zero; a set reserved byte is refused further down.
std::vector<uint8_t> header(MessageKind kind) {
    return {'E', 'M', 'S', 'P', 4, 0, static_cast<uint8_t>(kind), 0};
}

// Takes a by value, so each + yields a new vector and leaves both operands as they were.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Bytes = std::vector<uint8_t>;

// Whether decodeMessage accepts the bytes; the decoded message itself is thrown away.
bool decodes(const std::vector<uint8_t>& bytes) {
    SessionMessage message;
    return decodeMessage(bytes.data(), bytes.size(), message);
}

// Fields are little-endian on every machine, with no padding.
TEST(SessionProtocol, WritesEveryFieldLittleEndian) {
    SessionMessage payload;
    payload.kind = MessageKind::Payload;
    payload.from = 0x01020304;
    payload.to = 0xA0B0C0D0;
    payload.data = {9, 8};
    // A payload has no length field: from and to take four bytes each, and the data runs to the
    // end of the message. This is why any truncation past its header still decodes.
    const Bytes payloadBody = {4, 3, 2, 1, 0xD0, 0xC0, 0xB0, 0xA0, 9, 8};
    EXPECT_EQ(encodeMessage(payload), header(MessageKind::Payload) + payloadBody);

    SessionMessage accept;
    accept.kind = MessageKind::JoinAccept;
    accept.peerId = 2;
    for (uint8_t i = 0; i < 16; ++i) accept.key.bytes[i] = static_cast<uint8_t>(0xF0 + i);
    accept.hostPeerId = 1;
    accept.nextPeerId = 0x0A0B;
    accept.playerCount = 0x0100;
    accept.peers = {{3, 0x7F000001, 0x1234, true}, {4, 0x7F000002, 0x5678, false}};
    // Peer id, 16 key bytes, host id, next id and player count come first, ids and count four
    // bytes each. A two-byte peer count follows at offset 32, then 11 bytes per peer: id, address,
    // port and a one-byte flag, 1 for true. That makes 34 + 2 × 11 = 56 bytes.
    const Bytes acceptBody = {
        2,    0,    0,    0,    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9,
        0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 1,    0,    0,    0,    0x0B, 0x0A, 0,    0,
        0,    1,    0,    0,    2,    0,    3,    0,    0,    0,    1,    0,    0,    0x7F,
        0x34, 0x12, 1,    4,    0,    0,    0,    2,    0,    0,    0x7F, 0x78, 0x56, 0};
    EXPECT_EQ(encodeMessage(accept), header(MessageKind::JoinAccept) + acceptBody);

    SessionMessage hello;
    hello.kind = MessageKind::Hello;
    hello.peerId = 5;
    hello.proof = 0x0807060504030201ull;
    const Bytes helloBody = {5, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(encodeMessage(hello), header(MessageKind::Hello) + helloBody);

    SessionMessage created;
    created.kind = MessageKind::PlayerCreated;
    created.playerId = 0x20001;
    created.name = "ab";
    // Player id 0x20001 is written 1, 0, 2, 0; the name follows a single length byte and has no
    // terminator.
    const Bytes createdBody = {1, 0, 2, 0, 2, 'a', 'b'};
    EXPECT_EQ(encodeMessage(created), header(MessageKind::PlayerCreated) + createdBody);

    SessionMessage admitted;
    admitted.kind = MessageKind::PeerAdmitted;
    admitted.peerId = 0x0A0B;
    const Bytes admittedBody = {0x0B, 0x0A, 0, 0};
    EXPECT_EQ(encodeMessage(admitted), header(MessageKind::PeerAdmitted) + admittedBody);
    SessionMessage joined;
    joined.kind = MessageKind::Joined;
    // A Joined message has no body: it is the header alone.
    EXPECT_EQ(encodeMessage(joined), header(MessageKind::Joined));

    SessionMessage host;
    host.kind = MessageKind::HostAddress;
    host.host.ip = 0x7F000002;
    host.host.port = 0x1234;
    const Bytes hostBody = {2, 0, 0, 0x7F, 0x34, 0x12};
    EXPECT_EQ(encodeMessage(host), header(MessageKind::HostAddress) + hostBody);
}

TEST(SessionProtocol, EveryKindComesBackAsItWasSent) {
    for (const SessionMessage& sent : sampleMessages()) {
        SCOPED_TRACE(static_cast<int>(sent.kind));
        const std::vector<uint8_t> bytes = encodeMessage(sent);
        SessionMessage got;
        ASSERT_TRUE(decodeMessage(bytes.data(), bytes.size(), got));
        // Re-encoding the decoded message and comparing bytes checks every field the kind carries
        // at once.
        EXPECT_EQ(encodeMessage(got), bytes);
        EXPECT_EQ(got.kind, sent.kind);
    }
    const std::vector<SessionMessage> samples = sampleMessages();
    const std::vector<uint8_t> bytes = encodeMessage(samples[1]);
    SessionMessage reply;
    ASSERT_TRUE(decodeMessage(bytes.data(), bytes.size(), reply));
    // The second sample carries a description, and its name and edge values, such as an all-ones
    // user1, must survive the round trip.
    EXPECT_EQ(reply.description.name, "Ember Game");
    EXPECT_EQ(reply.description.maxPlayers, 0x01020304u);
    EXPECT_EQ(reply.description.user1, 0xFFFFFFFFu);
    EXPECT_TRUE(reply.description.instance == samples[1].description.instance);
}

TEST(SessionProtocol, RefusesWhatIsNotExactlyOneMessage) {
    const std::vector<uint8_t> request = header(MessageKind::EnumRequest);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"other magic", std::vector<uint8_t>{'E', 'M', 'S', 'Q', 1, 0, 1, 0}},
        {"the first version", std::vector<uint8_t>{'E', 'M', 'S', 'P', 1, 0, 1, 0}},
        {"the second version", std::vector<uint8_t>{'E', 'M', 'S', 'P', 2, 0, 1, 0}},
        {"the third version", std::vector<uint8_t>{'E', 'M', 'S', 'P', 3, 0, 1, 0}},
        {"a later version", std::vector<uint8_t>{'E', 'M', 'S', 'P', 5, 0, 1, 0}},
        {"kind 0", std::vector<uint8_t>{'E', 'M', 'S', 'P', 4, 0, 0, 0}},
        {"kind 17", std::vector<uint8_t>{'E', 'M', 'S', 'P', 4, 0, 17, 0}},
        {"reserved byte set", std::vector<uint8_t>{'E', 'M', 'S', 'P', 4, 0, 1, 1}},
        {"a byte left over", request + std::vector<uint8_t>{0}},
        {"a name longer than its message",
         header(MessageKind::PlayerCreated) + std::vector<uint8_t>{1, 0, 0, 0, 5, 'a'}},
        {"65 peers", header(MessageKind::JoinAccept) + std::vector<uint8_t>{2, 0, 0, 0} +
                         std::vector<uint8_t>(16, 0) +
                         std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 65, 0} +
                         std::vector<uint8_t>(65 * 11, 0)},
        {"a peer neither member nor joining",
         header(MessageKind::JoinAccept) + std::vector<uint8_t>{2, 0, 0, 0} +
             std::vector<uint8_t>(16, 0) +
             std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0} +
             std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 0, 0x7F, 0, 1, 2}},
        {"a payload over the largest message",
         header(MessageKind::Payload) +
             std::vector<uint8_t>(maxMessageSize - messageHeaderSize + 1, 0)},
    };
    // Each case breaks a single rule. It may be a header off by one byte, a length past the end, a
    // peer count of 65, a peer flag of 2, a size one over the limit, or a byte left over.
    for (const auto& c : cases) EXPECT_FALSE(decodes(c.bytes)) << c.what;
    // A bare header and an all-zero payload of exactly maxMessageSize bytes both decode. So the
    // refusals above are not caused by the header itself or by the size limit.
    EXPECT_TRUE(decodes(request));
    EXPECT_TRUE(decodes(header(MessageKind::Payload) +
                        std::vector<uint8_t>(maxMessageSize - messageHeaderSize, 0)));
}

// Peers built apart agree on a joiner's proof: SipHash-2-4 under the joiner's key of the
// joiner's id and the member's id, 4 bytes each, little-endian. Each member has its own.
TEST(SessionProtocol, AJoinProofIsTheKeyedHashOfBothIds) {
    JoinKey key;
    for (uint8_t i = 0; i < 16; ++i) key.bytes[i] = i;
    // The ids as the proof hashes them: joiner 3 then member 2, four little-endian bytes each.
    const uint8_t ids[8] = {3, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(joinProof(key, 3, 2), sipHash24(key.bytes, ids, sizeof ids));
    // Changing the member, or swapping the order of the ids, must change the proof, so a proof is
    // bound to one member and one order.
    EXPECT_NE(joinProof(key, 3, 2), joinProof(key, 3, 1));
    EXPECT_NE(joinProof(key, 3, 2), joinProof(key, 2, 3));
    JoinKey other = key;
    // Flipping a single key bit must change the proof.
    other.bytes[15] ^= 1;
    EXPECT_NE(joinProof(other, 3, 2), joinProof(key, 3, 2));
}

TEST(SessionProtocol, EncodesNothingTooLargeAndCutsLongNames) {
    SessionMessage payload;
    payload.kind = MessageKind::Payload;
    payload.data.assign(maxPayloadDataSize, 1);
    // maxPayloadDataSize bytes of data, plus the header and the two ids, fill a message exactly.
    // One byte more and encodeMessage returns an empty vector rather than an oversized message.
    EXPECT_EQ(encodeMessage(payload).size(), maxMessageSize);
    payload.data.push_back(1);
    EXPECT_TRUE(encodeMessage(payload).empty());

    SessionMessage accept;
    accept.kind = MessageKind::JoinAccept;
    accept.peers.assign(maxSessionPeers + 1, PeerAddress{});
    // More peers than maxSessionPeers are refused the same way, with empty output.
    EXPECT_TRUE(encodeMessage(accept).empty());

    SessionMessage created;
    created.kind = MessageKind::PlayerCreated;
    created.name = std::string(300, 'x');
    const std::vector<uint8_t> bytes = encodeMessage(created);
    SessionMessage got;
    ASSERT_TRUE(decodeMessage(bytes.data(), bytes.size(), got));
    // A name that is too long is cut, not refused: 300 bytes go out as the first maxNameSize, and
    // the message still decodes.
    EXPECT_EQ(got.name, std::string(maxNameSize, 'x'));
}

} // namespace
