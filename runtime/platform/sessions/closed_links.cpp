#include "platform/sessions/closed_links.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <set>

namespace {

// Every session of the process services its endpoint on a thread of its own.
std::mutex notesMutex;
std::set<const ENetPeer*> closedByOtherEnd;

enet_uint16 read16(const enet_uint8* at) {
    enet_uint16 value;
    std::memcpy(&value, at, sizeof value);
    return ENET_NET_TO_HOST_16(value);
}

// The states in which ENet ends the link, and tells of it, when a disconnection comes.
bool endsOnDisconnection(const ENetPeer* link) {
    switch (link->state) {
    case ENET_PEER_STATE_CONNECTING:
    case ENET_PEER_STATE_CONNECTION_SUCCEEDED:
    case ENET_PEER_STATE_CONNECTED:
    case ENET_PEER_STATE_DISCONNECT_LATER:
    case ENET_PEER_STATE_DISCONNECTING: return true;
    default: return false;
    }
}

// The link that ENet takes the datagram for, as it checks it: null for a connection
// request, a compressed datagram (no endpoint takes those) or one that ENet drops.
ENetPeer* addressedLink(ENetHost* endpoint, enet_uint16 header) {
    const enet_uint16 index =
        header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED || index >= endpoint->peerCount)
        return nullptr;
    ENetPeer* link = &endpoint->peers[index];
    const enet_uint8 session =
        (header & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT;
    const bool fromItsPeer = link->address.host == endpoint->receivedAddress.host &&
                             link->address.port == endpoint->receivedAddress.port;
    const bool ofItsSession =
        link->outgoingPeerID >= ENET_PROTOCOL_MAXIMUM_PEER_ID || session == link->incomingSessionID;
    return endsOnDisconnection(link) && fromItsPeer && ofItsSession ? link : nullptr;
}

// The bytes of a packet that follow a command of the kind, at the command's start.
size_t carriedBytes(enet_uint8 kind, const enet_uint8* command) {
    switch (kind) {
    case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        return read16(command + offsetof(ENetProtocolSendReliable, dataLength));
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        return read16(command + offsetof(ENetProtocolSendUnreliable, dataLength));
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        return read16(command + offsetof(ENetProtocolSendUnsequenced, dataLength));
    case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
        return read16(command + offsetof(ENetProtocolSendFragment, dataLength));
    default: return 0;
    }
}

// Whether the commands from the offset on hold a disconnection, read as ENet reads them:
// up to the first that does not fit.
bool carriesDisconnection(const enet_uint8* datagram, size_t size, size_t at) {
    while (at + sizeof(ENetProtocolCommandHeader) <= size) {
        const enet_uint8 kind = datagram[at] & ENET_PROTOCOL_COMMAND_MASK;
        if (kind >= ENET_PROTOCOL_COMMAND_COUNT) return false;
        const size_t commandSize = enet_protocol_command_size(kind);
        if (commandSize == 0 || at + commandSize > size) return false;
        if (kind == ENET_PROTOCOL_COMMAND_DISCONNECT) return true;
        at += commandSize + carriedBytes(kind, datagram + at);
    }
    return false;
}

} // namespace

void noteDisconnection(ENetHost* endpoint) {
    const enet_uint8* datagram = endpoint->receivedData;
    const size_t size = endpoint->receivedDataLength;
    const size_t shortHeader = offsetof(ENetProtocolHeader, sentTime);
    if (size < shortHeader) return;
    const enet_uint16 header = read16(datagram);
    ENetPeer* link = addressedLink(endpoint, header);
    if (!link) return;
    size_t commandsAt =
        header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? sizeof(ENetProtocolHeader) : shortHeader;
    if (endpoint->checksum) commandsAt += sizeof(enet_uint32);
    if (!carriesDisconnection(datagram, size, commandsAt)) return;
    std::lock_guard<std::mutex> lock(notesMutex);
    closedByOtherEnd.insert(link);
}

bool takeClosedByOtherEnd(ENetPeer* link) {
    std::lock_guard<std::mutex> lock(notesMutex);
    return closedByOtherEnd.erase(link) > 0;
}

void forgetClosedLinks(ENetHost* endpoint) {
    std::lock_guard<std::mutex> lock(notesMutex);
    for (ENetPeer* link = endpoint->peers; link < endpoint->peers + endpoint->peerCount; ++link)
        closedByOtherEnd.erase(link);
}
