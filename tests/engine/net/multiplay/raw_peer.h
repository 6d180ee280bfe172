#pragma once

#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session.h"
#include "platform/sessions/session.h"
#include "platform/sessions/session_protocol.h"
#include "session_waits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

// A peer made of a bare ENet endpoint that speaks the protocol itself, for tests of what
// sessions do with a peer that does not keep to it.

// Session limits for the length of one test; the defaults come back at its end.
class LimitsForTest {
public:
    explicit LimitsForTest(const SessionLimits& limits) { setSessionLimits(limits); }
    ~LimitsForTest() { setSessionLimits(SessionLimits{}); }
    LimitsForTest(const LimitsForTest&) = delete;
    LimitsForTest& operator=(const LimitsForTest&) = delete;
};

// A bare ENet endpoint bound to the IPv4 address (dotted), at a port the system picks:
// loopback has every 127.x.y.z, so tests can speak from addresses other than 127.0.0.1.
inline ENetHost* openEndpointAt(const char* ip, size_t connections) {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, ip) != 0) return nullptr;
    return enet_host_create(&address, connections, channelCount, 0, 0);
}

// Services the raw endpoint until an event of the type comes for the link (a packet it
// brings is kept in message); false at the deadline or when the link closes first.
inline bool awaitRawEvent(ENetHost* raw, ENetPeer* link, ENetEventType type,
                          SessionMessage* message = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    ENetEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(raw, &event, 10) <= 0) continue;
        bool decoded = false;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (message && event.peer == link)
                decoded = decodeMessage(event.packet->data, event.packet->dataLength, *message);
            enet_packet_destroy(event.packet);
        }
        if (event.peer != link) continue;
        if (event.type == type) return type != ENET_EVENT_TYPE_RECEIVE || decoded;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) return false;
    }
    return false;
}

// Services a raw peer's endpoint until done() holds, handing each message to onMessage
// with the link it came on.
inline void
serviceRawUntil(ENetHost* raw, const std::function<bool()>& done,
                const std::function<void(ENetPeer*, const SessionMessage&)>& onMessage) {
    ENetEvent event;
    while (!done()) {
        if (enet_host_service(raw, &event, 10) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE)
            continue;
        SessionMessage message;
        if (decodeMessage(event.packet->data, event.packet->dataLength, message))
            onMessage(event.peer, message);
        enet_packet_destroy(event.packet);
    }
}

// Runs work (a join, say) on a thread of its own while the raw peer's endpoint is serviced,
// so that the raw peer answers what the work's session asks of it, until the work ends.
inline void
serviceRawWhile(ENetHost* raw, const std::function<void()>& work,
                const std::function<void(ENetPeer*, const SessionMessage&)>& onMessage) {
    std::atomic<bool> ended{false};
    std::thread working([&] {
        work();
        ended = true;
    });
    serviceRawUntil(
        raw, [&] { return ended.load(); }, onMessage);
    working.join();
}

// Services the raw endpoint until the other side has closed the link, or the deadline.
inline bool awaitLinkClosed(ENetHost* raw, ENetPeer* link) {
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    ENetEvent event;
    while (link->state != ENET_PEER_STATE_DISCONNECTED &&
           std::chrono::steady_clock::now() < deadline)
        if (enet_host_service(raw, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
    return link->state == ENET_PEER_STATE_DISCONNECTED;
}

// Closes the link as a peer that leaves does, waiting until the other side has taken note.
inline bool closeRawLink(ENetHost* raw, ENetPeer* link) {
    enet_peer_disconnect(link, 0);
    return awaitLinkClosed(raw, link);
}

struct RawJoin {
    SessionInstance instance;                // the session's, as its enumeration gave it
    ENetPeer* link = nullptr;                // to the host
    SessionMessage accept;                   // the host's answer: peer id 0 when none came
    std::map<uint32_t, ENetPeer*> peerLinks; // to the peers listed, once greeted
};

// Joins the one session at the port as a peer does: an enumeration for its instance,
// then a JoinRequest on a link of the raw endpoint.
inline RawJoin joinRaw(ENetHost* raw, int port) {
    RawJoin joined;
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(port));
    std::vector<SessionDescription> found;
    ENetAddress target{};
    if (!finder || !finder->enumerate(found) || found.size() != 1 ||
        !parseSessionAddress(address(port), target))
        return joined;
    joined.instance = found[0].instance;
    joined.link = enet_host_connect(raw, &target, channelCount, 0);
    if (!joined.link) return joined;
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    ENetEvent event;
    while (joined.accept.peerId == 0 && std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(raw, &event, 10) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == joined.link) {
            SessionMessage request;
            request.kind = MessageKind::JoinRequest;
            request.instance = joined.instance;
            sendMessage(joined.link, request, true);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            SessionMessage message;
            if (event.peer == joined.link &&
                decodeMessage(event.packet->data, event.packet->dataLength, message) &&
                message.kind == MessageKind::JoinAccept)
                joined.accept = message;
            enet_packet_destroy(event.packet);
        }
    }
    return joined;
}

// Goes on with a join as a peer does: greets every peer listed, waits for the welcome of
// each that is a member, then tells the host and waits until it is let in. False when
// any of it does not come.
inline bool completeRawJoin(ENetHost* raw, RawJoin& joined) {
    const uint32_t me = joined.accept.peerId;
    std::map<ENetPeer*, uint32_t> greeting;
    std::set<ENetPeer*> awaited; // the members
    for (const PeerAddress& peer : joined.accept.peers) {
        ENetAddress to{ENET_HOST_TO_NET_32(peer.ip), peer.port};
        ENetPeer* link = enet_host_connect(raw, &to, channelCount, 0);
        if (!link) return false;
        greeting[link] = peer.peerId;
        joined.peerLinks[peer.peerId] = link;
        if (peer.member) awaited.insert(link);
    }
    bool told = false, letIn = false;
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    ENetEvent event;
    while (!letIn && std::chrono::steady_clock::now() < deadline) {
        if (!told && awaited.empty()) {
            SessionMessage done;
            done.kind = MessageKind::Joined;
            told = sendMessage(joined.link, done, true);
        }
        if (enet_host_service(raw, &event, 10) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT && greeting.count(event.peer)) {
            SessionMessage hello;
            hello.kind = MessageKind::Hello;
            hello.peerId = me;
            hello.proof = joinProof(joined.accept.key, me, greeting[event.peer]);
            sendMessage(event.peer, hello, true);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            SessionMessage message;
            if (decodeMessage(event.packet->data, event.packet->dataLength, message)) {
                if (message.kind == MessageKind::Welcome) awaited.erase(event.peer);
                letIn |= message.kind == MessageKind::PeerAdmitted && message.peerId == me &&
                         event.peer == joined.link;
            }
            enet_packet_destroy(event.packet);
        }
    }
    return letIn;
}

// Joins as joinRaw does and completes the join; a peer id of 0 when it did not complete.
inline RawJoin joinRawFully(ENetHost* raw, int port) {
    RawJoin joined = joinRaw(raw, port);
    if (joined.accept.peerId != 0 && !completeRawJoin(raw, joined)) joined.accept.peerId = 0;
    return joined;
}

// An ENet connection request as its first datagram carries it, with the connection's id.
inline std::vector<uint8_t> connectionRequest(uint32_t connectId) {
    ENetProtocolHeader header{};
    header.peerID =
        ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
    header.sentTime = ENET_HOST_TO_NET_16(1);
    ENetProtocolConnect connect{};
    connect.header.command = ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    connect.header.channelID = 0xFF;
    connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    connect.incomingSessionID = 0xFF;
    connect.outgoingSessionID = 0xFF;
    connect.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
    connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    connect.channelCount = ENET_HOST_TO_NET_32(channelCount);
    connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    connect.packetThrottleAcceleration =
        ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    connect.packetThrottleDeceleration =
        ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    connect.connectID = connectId;
    std::vector<uint8_t> bytes(sizeof header + sizeof connect);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, &connect, sizeof connect);
    return bytes;
}

// Whether the ENet datagram carries a command of the kind (ENET_PROTOCOL_COMMAND_...).
inline bool carriesCommand(const uint8_t* bytes, size_t size, uint8_t kind) {
    if (size < 2) return false;
    const uint16_t peerId = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    size_t at = peerId & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
    while (at < size) {
        if ((bytes[at] & ENET_PROTOCOL_COMMAND_MASK) == kind) return true;
        const size_t commandSize = enet_protocol_command_size(bytes[at]);
        if (commandSize == 0) return false;
        at += commandSize;
    }
    return false;
}

// Sends the bytes as one UDP datagram from a plain socket to the IPv4 address (host
// order) and port; whether all of them went.
inline bool sendDatagram(uint32_t ip, uint16_t port, const std::vector<uint8_t>& bytes) {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(ip);
    const ssize_t sent = sendto(socket, bytes.data(), bytes.size(), 0,
                                reinterpret_cast<sockaddr*>(&target), sizeof target);
    close(socket);
    return sent == static_cast<ssize_t>(bytes.size());
}

// Sends datagrams of the size to the IPv4 address (host order) and port, as fast as the
// system takes them, until the time has passed.
inline void floodDatagrams(uint32_t ip, uint16_t port, size_t size,
                           std::chrono::milliseconds duration) {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(ip);
    std::vector<uint8_t> bytes(size, 0xA5);
    iovec piece{bytes.data(), bytes.size()};
    std::vector<mmsghdr> batch(32);
    for (mmsghdr& message : batch) {
        message.msg_hdr.msg_name = &target;
        message.msg_hdr.msg_namelen = sizeof target;
        message.msg_hdr.msg_iov = &piece;
        message.msg_hdr.msg_iovlen = 1;
    }
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
        sendmmsg(socket, batch.data(), static_cast<unsigned>(batch.size()), 0);
    close(socket);
}
