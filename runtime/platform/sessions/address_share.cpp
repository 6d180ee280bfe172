#include "platform/sessions/address_share.h"

#include <enet/time.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Orders connections by the moment they were first seen, across every endpoint.
std::atomic<uint64_t> lastSeen{0};

// The standing of the connection that the slot holds now: a connection not seen before
// (another connection id, or a slot given up since) starts as a stranger, from the
// endpoint's latest service call (the one that took in its request).
AddressShare::Standing* standingOf(ENetPeer* link) {
    auto* standing = static_cast<AddressShare::Standing*>(link->data);
    if (standing && (standing->seen == 0 || standing->connectId != link->connectID)) {
        standing->kind = AddressShare::Kind::Stranger;
        standing->connectId = link->connectID;
        standing->seen = ++lastSeen;
        standing->since = link->host->serviceTime;
    }
    return standing;
}

void setKind(ENetPeer* link, AddressShare::Kind kind) {
    if (AddressShare::Standing* standing = standingOf(link)) standing->kind = kind;
}

enum class Request { None, Unreadable, Connect };

// A connection request is the one datagram addressed to no peer; its first command says
// which connection it asks for.
Request readRequest(const ENetHost* endpoint, enet_uint32& connectId) {
    const enet_uint8* data = endpoint->receivedData;
    const size_t size = endpoint->receivedDataLength;
    if (size < 2) return Request::None;
    const auto header = static_cast<uint16_t>(data[0] << 8 | data[1]);
    const uint16_t peerId =
        header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) return Request::None;
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return Request::Unreadable;
    size_t at = header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
    if (endpoint->checksum) at += sizeof(enet_uint32);
    ENetProtocolConnect connect;
    if (size < at + sizeof connect) return Request::Unreadable;
    std::memcpy(&connect, data + at, sizeof connect);
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return Request::Unreadable;
    connectId = connect.connectID;
    return Request::Connect;
}

// How long ENet waits for an acknowledgement on the link before it sends again.
enet_uint32 resendWait(const ENetPeer* link) {
    return link->roundTripTime + 4 * link->roundTripTimeVariance;
}

// Strangers that have had their chance to say what they want go first, then peers that
// have stopped answering; the connection of an honest peer that is still on its way to
// saying what it wants, or that answers, never goes.
enum class Claim { None, SilentPeer, Stranger };

bool silent(const ENetPeer* link, enet_uint32 now) {
    const enet_uint32 silence = std::max(silentLinkMs, graceResendWaits * resendWait(link));
    return ENET_TIME_DIFFERENCE(now, link->lastReceiveTime) >= silence;
}

Claim claimOn(const ENetPeer* link, const AddressShare::Standing* standing, enet_uint32 now) {
    if (!standing) return Claim::None;
    const enet_uint32 grace = std::max(minimumGraceMs, graceResendWaits * resendWait(link));
    switch (standing->kind) {
    case AddressShare::Kind::Stranger:
        return ENET_TIME_DIFFERENCE(now, standing->since) >= grace ? Claim::Stranger : Claim::None;
    case AddressShare::Kind::Spoken: return silent(link, now) ? Claim::SilentPeer : Claim::None;
    case AddressShare::Kind::Vouched: return Claim::None;
    }
    return Claim::None;
}

} // namespace

AddressShare::AddressShare(ENetHost* endpoint)
    : endpoint_(endpoint), standings_(endpoint->peerCount) {
    for (size_t slot = 0; slot < endpoint->peerCount; ++slot) {
        standings_[slot].share = this;
        endpoint->peers[slot].data = &standings_[slot];
    }
}

void AddressShare::noticeConnections() {
    for (ENetPeer* link = endpoint_->peers; link < endpoint_->peers + endpoint_->peerCount; ++link)
        if (link->state != ENET_PEER_STATE_DISCONNECTED) standingOf(link);
}

std::vector<ENetPeer*> AddressShare::takeDisplaced() {
    std::vector<ENetPeer*> displaced;
    displaced.swap(displaced_);
    return displaced;
}

// A request sent again for a connection that has its slot already is ignored by ENet, and
// takes no other connection's place.
int admitWithinAddressShare(ENetHost* endpoint, ENetEvent*) {
    enet_uint32 connectId = 0;
    const Request request = readRequest(endpoint, connectId);
    if (request == Request::None) return 0;
    const ENetAddress& from = endpoint->receivedAddress;
    size_t held = 0;
    ENetPeer* taken = nullptr;
    AddressShare::Standing* takenStanding = nullptr;
    Claim takenClaim = Claim::None;
    for (ENetPeer* link = endpoint->peers; link < endpoint->peers + endpoint->peerCount; ++link) {
        if (link->state == ENET_PEER_STATE_DISCONNECTED || link->address.host != from.host)
            continue;
        if (request == Request::Connect && link->state != ENET_PEER_STATE_CONNECTING &&
            link->address.port == from.port && link->connectID == connectId)
            return 0;
        AddressShare::Standing* standing = standingOf(link);
        if (standing && standing->kind == AddressShare::Kind::Vouched) continue;
        ++held;
        // A sender never takes the place of a connection from its own port: one that opens
        // its connections again as they close would otherwise renew them the moment they
        // could be taken, and keep its address's places from every other sender there.
        const Claim claim = request == Request::Connect && link->address.port != from.port
                                ? claimOn(link, standing, endpoint->serviceTime)
                                : Claim::None;
        if (claim > takenClaim ||
            (claim != Claim::None && claim == takenClaim && standing->seen < takenStanding->seen)) {
            taken = link;
            takenStanding = standing;
            takenClaim = claim;
        }
    }
    if (held < unvouchedLinksPerAddress) return 0;
    if (!taken) return 1;
    takenStanding->share->displaced_.push_back(taken);
    takenStanding->seen = 0;
    enet_peer_disconnect_now(taken, 0);
    return 0;
}

bool answering(const ENetPeer* link) { return !silent(link, link->host->serviceTime); }

void noteSpoken(ENetPeer* link) { setKind(link, AddressShare::Kind::Spoken); }

void vouchFor(ENetPeer* link) { setKind(link, AddressShare::Kind::Vouched); }

void forgetStanding(ENetPeer* link) {
    if (auto* standing = static_cast<AddressShare::Standing*>(link->data)) standing->seen = 0;
}
