#pragma once

#include "platform/sessions/address_share.h"
#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/session.h"
#include "platform/sessions/session_protocol.h"
#include "raw_peer.h"
#include "session_waits.h"

#include <enet/enet.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

// Clients that crowd a host with connections from one IPv4 address, for tests of what one
// address may hold of a host's connections (address_share.h).

// Kinds of crowds that one client sends from one address.
enum class Crowd {
    Unanswered, // a burst of connection requests whose answers it never takes
    Silent,     // connections that it completes and then says nothing on
    Reopened,   // as Silent, and each one that the host closes is opened again at once
    Joining,    // connections that it completes and asks to join on, and no more
};

// Reads ENet datagrams from the socket, which nothing else reads, until the host has
// answered that many of the connection requests sent from it (each answer is sent again
// until it is acknowledged: those are counted once); false at the deadline.
inline bool awaitAnsweredRequests(int socket, size_t count) {
    std::set<enet_uint32> answered;
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    uint8_t datagram[ENET_PROTOCOL_MAXIMUM_MTU];
    while (answered.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{socket, POLLIN, 0};
        if (poll(&readable, 1, 10) <= 0) continue;
        const ssize_t received = recv(socket, datagram, sizeof datagram, 0);
        if (received < 2) continue;
        const auto size = static_cast<size_t>(received);
        const uint16_t header = static_cast<uint16_t>(datagram[0] << 8 | datagram[1]);
        // The answer follows the acknowledgement of the request in one datagram.
        for (size_t at = header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2; at < size;) {
            const size_t commandSize = enet_protocol_command_size(datagram[at]);
            if (commandSize == 0 || at + commandSize > size) break;
            if ((datagram[at] & ENET_PROTOCOL_COMMAND_MASK) ==
                ENET_PROTOCOL_COMMAND_VERIFY_CONNECT) {
                ENetProtocolVerifyConnect verify;
                std::memcpy(&verify, datagram + at, sizeof verify);
                answered.insert(verify.connectID);
            }
            at += commandSize;
        }
    }
    return answered.size() >= count;
}

// Services the crowd's links, asking to join on each that connects when it is a joining
// crowd and opening another to the target for each that closes when it is a reopening
// one, until stop is set; settled is set once every one of the links given has connected
// or closed. Counts the host's JoinAccepts.
inline void serviceCrowd(ENetHost* raw, Crowd crowd, const SessionInstance& instance,
                         const ENetAddress& target, std::set<ENetPeer*> links,
                         std::atomic<size_t>& accepted, std::atomic<bool>& settled,
                         const std::atomic<bool>& stop) {
    ENetEvent event;
    while (!stop) {
        if (enet_host_service(raw, &event, 10) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            SessionMessage message;
            if (decodeMessage(event.packet->data, event.packet->dataLength, message) &&
                message.kind == MessageKind::JoinAccept)
                ++accepted;
            enet_packet_destroy(event.packet);
        }
        if (event.type == ENET_EVENT_TYPE_CONNECT && crowd == Crowd::Joining) {
            SessionMessage request;
            request.kind = MessageKind::JoinRequest;
            request.instance = instance;
            sendMessage(event.peer, request, true);
        }
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && crowd == Crowd::Reopened)
            enet_host_connect(raw, &target, channelCount, 0);
        if (event.type != ENET_EVENT_TYPE_RECEIVE) links.erase(event.peer);
        if (links.empty()) settled = true;
    }
}

// Waits until the crowd's links have settled; false at the deadline.
inline bool awaitSettled(const std::atomic<bool>& settled) {
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    while (!settled && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return settled;
}

// A crowd of connections from one client to the host at the port, serviced on a thread of
// its own (an unanswered crowd is not serviced at all) until it is stopped.
class ClientCrowd {
public:
    ClientCrowd(Crowd crowd, const char* ip, int port, size_t size) : crowd_(crowd) {
        // Only a joining crowd asks for the session's instance: a finder's connection from
        // the crowd's address could still hold a place there as the crowd comes.
        std::vector<SessionDescription> found(1);
        if (crowd == Crowd::Joining) {
            std::unique_ptr<SessionFinder> finder = openSessionFinder(address(port));
            if (!finder || !finder->enumerate(found) || found.size() != 1) return;
        }
        if (!parseSessionAddress(address(port), target_)) return;
        raw_ = openEndpointAt(ip, size);
        if (!raw_) return;
        std::set<ENetPeer*> links;
        for (size_t i = 0; i < size; ++i) {
            ENetPeer* link = enet_host_connect(raw_, &target_, channelCount, 0);
            if (!link) return;
            setTimeouts(link, 1000, 3000);
            links.insert(link);
        }
        if (crowd == Crowd::Unanswered) {
            enet_host_flush(raw_); // and never again: no answer is taken
        } else {
            servicing_ = std::thread(serviceCrowd, raw_, crowd, found[0].instance, target_, links,
                                     std::ref(accepted_), std::ref(settled_), std::cref(stop_));
        }
    }
    ~ClientCrowd() { stop(); }
    ClientCrowd(const ClientCrowd&) = delete;
    ClientCrowd& operator=(const ClientCrowd&) = delete;

    // Whether the crowd was made and holds what it can: every one of its first links has
    // connected or closed, and the host has answered as many of an unanswered crowd's
    // requests as one address has places.
    bool settled() const {
        if (!raw_) return false;
        if (crowd_ == Crowd::Unanswered)
            return awaitAnsweredRequests(raw_->socket, unvouchedLinksPerAddress);
        return awaitSettled(settled_);
    }

    // The UDP port that the crowd's connections come from; 0 when it was not made.
    int port() const { return raw_ ? raw_->address.port : 0; }

    // Stops servicing and closes the endpoint without a word to the host; the count of
    // JoinAccepts that came.
    size_t stop() {
        stop_ = true;
        if (servicing_.joinable()) servicing_.join();
        if (raw_) enet_host_destroy(raw_);
        raw_ = nullptr;
        return accepted_;
    }

private:
    Crowd crowd_;
    ENetAddress target_{};
    ENetHost* raw_ = nullptr;
    std::atomic<size_t> accepted_{0};
    std::atomic<bool> settled_{false}, stop_{false};
    std::thread servicing_;
};
