#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The messages that the peers of a session exchange, one message per ENet packet. Every
// field is little-endian whatever the machine; docs/multiplayer-protocol.md describes
// each one. The decoder trusts nothing: a message that is too long, too short, has bytes
// left over, another magic or version, or an unknown kind is refused as a whole.

constexpr uint8_t protocolMagic[4] = {'E', 'M', 'S', 'P'};
constexpr uint16_t protocolVersion = 4;
// The largest message, header included; ENet refuses larger packets before they are
// reassembled, and the decoder refuses them too.
constexpr size_t maxMessageSize = 65536;
constexpr size_t messageHeaderSize = 8;
// A payload's from and to player ids.
constexpr size_t payloadHeaderSize = 8;
// The most bytes a program can send in one message.
constexpr size_t maxPayloadDataSize = maxMessageSize - messageHeaderSize - payloadHeaderSize;
// Names travel with a one-byte length; longer names are cut.
constexpr size_t maxNameSize = 255;
// The name as a session carries it, and as every peer knows it: its first maxNameSize
// bytes.
std::string carriedName(const std::string& name);
// The most peers one session holds, the creator included.
constexpr size_t maxSessionPeers = 64;

enum class MessageKind : uint8_t {
    EnumRequest = 1,
    EnumReply = 2,
    JoinRequest = 3,
    JoinAccept = 4,
    JoinRefused = 5,
    PeerJoined = 6,
    Hello = 7,
    Welcome = 8,
    PlayerCreated = 9,
    PlayerDestroyed = 10,
    Payload = 11,
    Joined = 12,
    PeerAdmitted = 13,
    PeerGone = 14,
    LinkLost = 15,
    HostAddress = 16,
};

// 16 random bytes that tell one session from every other.
struct SessionInstance {
    uint8_t bytes[16] = {};
    bool operator==(const SessionInstance& other) const;
    bool operator!=(const SessionInstance& other) const { return !(*this == other); }
};

struct SessionDescription {
    SessionInstance instance;
    std::string name;
    uint32_t maxPlayers = 0; // 0: no limit
    uint32_t currentPlayers = 0;
    uint32_t user1 = 0;
    uint32_t user2 = 0;
};

// The secret the host gives a joiner, and no one else: 16 random bytes.
struct JoinKey {
    uint8_t bytes[16] = {};
};

// What a joiner shows one member of the session in its Hello, and what the host tells
// that member to expect: a keyed hash of both ids under the joiner's key. Each member is
// told only its own value, from which neither the key nor another member's value follows,
// so no member can pass itself off as the joiner to another.
uint64_t joinProof(const JoinKey& key, uint32_t joinerId, uint32_t memberId);

// Where the other peers reach a peer: IPv4 in host order, UDP port; and whether the host
// has let it in yet (false while its own join is under way).
struct PeerAddress {
    uint32_t peerId = 0;
    uint32_t ip = 0;
    uint16_t port = 0;
    bool member = true;
};

// One decoded message; only the fields of its kind are meaningful.
struct SessionMessage {
    MessageKind kind = MessageKind::EnumRequest;
    SessionDescription description; // EnumReply
    SessionInstance instance;       // JoinRequest
    uint32_t peerId = 0;            // JoinAccept (the joiner's), PeerJoined, Hello, Welcome,
                                    // PeerAdmitted, PeerGone, LinkLost
    JoinKey key;                    // JoinAccept: the joiner's
    uint64_t proof = 0;             // PeerJoined (the receiver's), Hello
    uint32_t hostPeerId = 0;        // JoinAccept
    uint32_t nextPeerId = 0;        // JoinAccept: the lowest id the session never gave
    uint32_t playerCount = 0;       // JoinAccept (the host's players), Welcome
    std::vector<PeerAddress> peers; // JoinAccept: the other peers to connect to
    PeerAddress host;               // HostAddress: where the host is (ip and port)
    uint32_t playerId = 0;          // PlayerCreated, PlayerDestroyed
    std::string name;               // PlayerCreated
    uint32_t from = 0;              // Payload
    uint32_t to = 0;                // Payload
    std::vector<uint8_t> data;      // Payload
};

// The message's bytes; names are cut to maxNameSize. A message that would exceed
// maxMessageSize (a payload's data too long, too many peers) gives no bytes.
std::vector<uint8_t> encodeMessage(const SessionMessage& message);
// False, leaving message in an unspecified state, for anything that is not exactly one
// well-formed message.
bool decodeMessage(const uint8_t* bytes, size_t size, SessionMessage& message);
