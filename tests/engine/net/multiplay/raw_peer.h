#pragma once

#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/session.h"
#include "platform/sessions/session_protocol.h"
#include "session_waits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// A peer made of a bare ENet endpoint that speaks the protocol itself, for tests of what
// sessions do with a peer that does not keep to it.

struct RawJoin {
    SessionInstance instance; // the session's, as its enumeration gave it
    ENetPeer* link = nullptr; // to the host
    SessionMessage accept;    // the host's answer: peer id 0 when none came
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
