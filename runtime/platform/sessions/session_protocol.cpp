/*
 * Turns session messages into bytes and back. Each message starts with a header of protocolMagic,
 * a 16-bit version, a kind byte and a zero byte, followed by a body whose layout depends on the
 * kind. Writer appends little-endian fields, and Reader consumes them through take. writeBody and
 * readBody handle the kinds field by field in the same order, so each must change along with the
 * other. decodeMessage accepts a message only when its body uses up every byte. joinProof reuses
 * Writer to hash two ids under a JoinKey.
 */
#include "platform/sessions/session_protocol.h"

#include "platform/sessions/sip_hash.h"

#include <cstring>

bool SessionInstance::operator==(const SessionInstance& other) const {
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

namespace {

class Writer {
public:
    void u8(uint8_t value) { bytes.push_back(value); }
    void u16(uint16_t value) {
        // Low byte first: 0x1234 is written as 0x34 then 0x12.
        for (int shift = 0; shift < 16; shift += 8) u8(static_cast<uint8_t>(value >> shift));
    }
    void u32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<uint8_t>(value >> shift));
    }
    void u64(uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) u8(static_cast<uint8_t>(value >> shift));
    }
    void raw(const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }
    // The byte count goes first as a single byte, followed by at most maxNameSize bytes of the
    // truncated name; Reader::name reads the same layout back.
    void name(const std::string& text) {
        const std::string carried = carriedName(text);
        u8(static_cast<uint8_t>(carried.size()));
        raw(reinterpret_cast<const uint8_t*>(carried.data()), carried.size());
    }

    std::vector<uint8_t> bytes;
};

// Reads fields in order; once a read runs past the end every later read fails too.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : at(bytes), left(size) {}

    bool u8(uint8_t& value) {
        if (!take(1)) return false;
        // take has already moved past the byte, so the value sits just behind at.
        value = at[-1];
        return true;
    }
    bool u16(uint16_t& value) {
        if (!take(2)) return false;
        value = static_cast<uint16_t>(at[-2] | at[-1] << 8);
        return true;
    }
    bool u32(uint32_t& value) {
        if (!take(4)) return false;
        value = 0;
        // at[i - 4] walks the four taken bytes from the earliest: 0x78 0x56 0x34 0x12 give
        // 0x12345678.
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at[i - 4]) << (8 * i);
        return true;
    }
    bool u64(uint64_t& value) {
        if (!take(8)) return false;
        value = 0;
        for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(at[i - 8]) << (8 * i);
        return true;
    }
    bool raw(uint8_t* data, size_t size) {
        if (!take(size)) return false;
        std::memcpy(data, at - size, size);
        return true;
    }
    bool name(std::string& text) {
        uint8_t size;
        // Fails when fewer bytes remain than the count byte names.
        if (!u8(size) || !take(size)) return false;
        text.assign(reinterpret_cast<const char*>(at - size), size);
        return true;
    }
    // Takes everything left and never fails, even with nothing left. A field read this way must
    // come last, as Payload's data does.
    bool rest(std::vector<uint8_t>& data) {
        data.assign(at, at + left);
        at += left;
        left = 0;
        return true;
    }
    bool atEnd() const { return left == 0; }

private:
    // On failure neither at nor left moves.
    bool take(size_t size) {
        if (size > left) return false;
        at += size;
        left -= size;
        return true;
    }

    const uint8_t* at;
    size_t left;
};

// Kinds with no body write nothing beyond the header.
void writeBody(Writer& out, const SessionMessage& message) {
    switch (message.kind) {
    case MessageKind::EnumRequest:
    case MessageKind::JoinRefused:
    case MessageKind::Joined: break;
    case MessageKind::EnumReply:
        out.raw(message.description.instance.bytes, sizeof message.description.instance.bytes);
        out.u32(message.description.maxPlayers);
        out.u32(message.description.currentPlayers);
        out.u32(message.description.user1);
        out.u32(message.description.user2);
        out.name(message.description.name);
        break;
    case MessageKind::JoinRequest:
        out.raw(message.instance.bytes, sizeof message.instance.bytes);
        break;
    case MessageKind::JoinAccept:
        out.u32(message.peerId);
        out.raw(message.key.bytes, sizeof message.key.bytes);
        out.u32(message.hostPeerId);
        out.u32(message.nextPeerId);
        out.u32(message.playerCount);
        // The count fits 16 bits because encodeMessage refuses more than maxSessionPeers entries
        // before this runs.
        out.u16(static_cast<uint16_t>(message.peers.size()));
        for (const PeerAddress& peer : message.peers) {
            out.u32(peer.peerId);
            out.u32(peer.ip);
            out.u16(peer.port);
            out.u8(peer.member ? 1 : 0);
        }
        break;
    case MessageKind::PeerJoined:
    case MessageKind::Hello:
        out.u32(message.peerId);
        out.u64(message.proof);
        break;
    case MessageKind::Welcome:
        out.u32(message.peerId);
        out.u32(message.playerCount);
        break;
    case MessageKind::PlayerCreated:
        out.u32(message.playerId);
        out.name(message.name);
        break;
    case MessageKind::PlayerDestroyed: out.u32(message.playerId); break;
    case MessageKind::PeerAdmitted:
    case MessageKind::PeerGone:
    case MessageKind::LinkLost: out.u32(message.peerId); break;
    // The data carries no length of its own; on reading, its length is whatever follows the two
    // ids.
    case MessageKind::Payload:
        out.u32(message.from);
        out.u32(message.to);
        out.raw(message.data.data(), message.data.size());
        break;
    case MessageKind::HostAddress:
        out.u32(message.host.ip);
        out.u16(message.host.port);
        break;
    }
}

bool readBody(Reader& in, SessionMessage& message) {
    switch (message.kind) {
    case MessageKind::EnumRequest:
    case MessageKind::JoinRefused:
    case MessageKind::Joined: return true;
    case MessageKind::EnumReply: {
        SessionDescription& d = message.description;
        return in.raw(d.instance.bytes, sizeof d.instance.bytes) && in.u32(d.maxPlayers) &&
               in.u32(d.currentPlayers) && in.u32(d.user1) && in.u32(d.user2) && in.name(d.name);
    }
    case MessageKind::JoinRequest:
        return in.raw(message.instance.bytes, sizeof message.instance.bytes);
    case MessageKind::JoinAccept: {
        uint16_t count;
        // The count is checked against maxSessionPeers before assign, so a forged count cannot
        // make a vector larger than that.
        if (!in.u32(message.peerId) || !in.raw(message.key.bytes, sizeof message.key.bytes) ||
            !in.u32(message.hostPeerId) || !in.u32(message.nextPeerId) ||
            !in.u32(message.playerCount) || !in.u16(count) || count > maxSessionPeers)
            return false;
        message.peers.assign(count, PeerAddress{});
        for (PeerAddress& peer : message.peers) {
            uint8_t member;
            // Only 0 and 1 are accepted for member; any other byte fails the whole message.
            if (!in.u32(peer.peerId) || !in.u32(peer.ip) || !in.u16(peer.port) || !in.u8(member) ||
                member > 1)
                return false;
            peer.member = member == 1;
        }
        return true;
    }
    case MessageKind::PeerJoined:
    case MessageKind::Hello: return in.u32(message.peerId) && in.u64(message.proof);
    case MessageKind::Welcome: return in.u32(message.peerId) && in.u32(message.playerCount);
    case MessageKind::PlayerCreated: return in.u32(message.playerId) && in.name(message.name);
    case MessageKind::PlayerDestroyed: return in.u32(message.playerId);
    case MessageKind::PeerAdmitted:
    case MessageKind::PeerGone:
    case MessageKind::LinkLost: return in.u32(message.peerId);
    case MessageKind::Payload:
        return in.u32(message.from) && in.u32(message.to) && in.rest(message.data);
    case MessageKind::HostAddress: return in.u32(message.host.ip) && in.u16(message.host.port);
    }
    // Reached only for a kind the switch lacks; decodeMessage filters kinds with knownKind before
    // calling this.
    return false;
}

// Treats every value from EnumRequest to HostAddress, inclusive, as a kind.
bool knownKind(uint8_t kind) {
    return kind >= static_cast<uint8_t>(MessageKind::EnumRequest) &&
           kind <= static_cast<uint8_t>(MessageKind::HostAddress);
}

} // namespace

// Keeps the first maxNameSize bytes at most; shorter names pass unchanged.
std::string carriedName(const std::string& name) { return name.substr(0, maxNameSize); }

// The two ids become 8 bytes, joiner first, hashed with SipHash-2-4 under the key. Swapping
// joinerId and memberId changes the input, so each pair of peers gets its own proof.
uint64_t joinProof(const JoinKey& key, uint32_t joinerId, uint32_t memberId) {
    Writer ids;
    ids.u32(joinerId);
    ids.u32(memberId);
    return sipHash24(key.bytes, ids.bytes.data(), ids.bytes.size());
}

// Returns an empty vector for a JoinAccept with too many peers or an oversized Payload; callers
// must treat empty as failure.
std::vector<uint8_t> encodeMessage(const SessionMessage& message) {
    if (message.kind == MessageKind::JoinAccept && message.peers.size() > maxSessionPeers)
        return {};
    if (message.kind == MessageKind::Payload && message.data.size() > maxPayloadDataSize) return {};
    Writer out;
    out.raw(protocolMagic, sizeof protocolMagic);
    out.u16(protocolVersion);
    out.u8(static_cast<uint8_t>(message.kind));
    // The reserved byte is always zero; decodeMessage rejects any other value.
    out.u8(0);
    writeBody(out, message);
    return out.bytes;
}

bool decodeMessage(const uint8_t* bytes, size_t size, SessionMessage& message) {
    // Null input and anything larger than maxMessageSize fail before any field is read.
    if (!bytes || size > maxMessageSize) return false;
    Reader in(bytes, size);
    uint8_t magic[sizeof protocolMagic];
    uint16_t version;
    uint8_t kind, reserved;
    if (!in.raw(magic, sizeof magic) || std::memcmp(magic, protocolMagic, sizeof magic) != 0)
        return false;
    if (!in.u16(version) || version != protocolVersion) return false;
    if (!in.u8(kind) || !knownKind(kind) || !in.u8(reserved) || reserved != 0) return false;
    // message is only reset after the header passes. A bad header leaves it as it was, while a bad
    // body leaves it partly filled.
    message = SessionMessage{};
    message.kind = static_cast<MessageKind>(kind);
    // Trailing bytes after the body make the message invalid.
    return readBody(in, message) && in.atEnd();
}
