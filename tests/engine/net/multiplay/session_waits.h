#pragma once

#include "platform/sessions/session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Helpers for tests of sessions over 127.0.0.1. Waits end at a generous deadline (a
// loaded machine under qemu-i386 is slow), so a lost message fails the test instead of
// holding up the run.

constexpr auto sessionDeadline = std::chrono::seconds(60);

// A UDP port that was free a moment ago. It lies below the range that the system hands
// out to sockets bound to port 0, so that none of those takes it before a process that
// starts later binds it.
inline int freeUdpPort() {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> ports(20000, 32767);
    for (;;) {
        const int port = ports(random);
        const int probe = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        const bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        if (free) return port;
    }
}

// The port made the session port of this process.
inline void useSessionPort(int port) {
    setenv("EMBER_SESSION_PORT", std::to_string(port).c_str(), 1);
}

// A free port made the session port of this process.
inline int useFreeSessionPort() {
    const int port = freeUdpPort();
    useSessionPort(port);
    return port;
}

inline std::string address(int port) { return "127.0.0.1:" + std::to_string(port); }

// This process's IPv4 UDP sockets: the port each is bound to, with its descriptor.
inline std::map<int, int> boundUdpSockets() {
    std::map<int, int> sockets;
    for (int descriptor = 0; descriptor < 1024; ++descriptor) {
        int type = 0;
        socklen_t size = sizeof type;
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        if (getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_DGRAM &&
            getsockname(descriptor, reinterpret_cast<sockaddr*>(&bound), &length) == 0 &&
            bound.sin_family == AF_INET)
            sockets[ntohs(bound.sin_port)] = descriptor;
    }
    return sockets;
}

// The ports of this process's IPv4 UDP sockets.
inline std::set<int> boundUdpPorts() {
    std::set<int> ports;
    for (const auto& socket : boundUdpSockets()) ports.insert(socket.first);
    return ports;
}

// The port of the one UDP socket that this process has bound since it had the ports
// given; 0 when there is not exactly one.
inline int newUdpPort(const std::set<int>& before) {
    std::vector<int> added;
    for (int port : boundUdpPorts())
        if (!before.count(port)) added.push_back(port);
    return added.size() == 1 ? added[0] : 0;
}

// Waits until this process has a UDP socket bound to the port; false at the deadline.
inline bool awaitPortBound(int port) {
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    while (!boundUdpPorts().count(port)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Finds the one session at the address ("host" or "host:port", as a program gives it) and
// joins it.
inline std::unique_ptr<Session> joinAt(const std::string& address) {
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address);
    std::vector<SessionDescription> found;
    if (!finder || !finder->enumerate(found) || found.size() != 1) return nullptr;
    return finder->join(found[0].instance);
}

// Finds the one session at the port of this machine and joins it.
inline std::unique_ptr<Session> joinAt(int port) { return joinAt(address(port)); }

struct Got {
    SessionEvent event;
    uint32_t from;
    uint32_t to;
    std::string name;
    std::string data;
};

// The next receipt of the session, waiting for it; false at the deadline.
inline bool nextReceipt(Session& session, Got& got) {
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    std::vector<uint8_t> buffer(16);
    while (std::chrono::steady_clock::now() < deadline) {
        SessionReceipt receipt;
        size_t size = buffer.size();
        switch (session.receive(receipt, buffer.data(), size)) {
        case ReceiveResult::Received:
            got = {receipt.event, receipt.from, receipt.to, receipt.name,
                   std::string(buffer.begin(), buffer.begin() + size)};
            return true;
        case ReceiveResult::BufferTooSmall: buffer.resize(size); break;
        case ReceiveResult::NothingWaiting:
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            break;
        case ReceiveResult::Failed: return false;
        }
    }
    return false;
}

// Receipts up to and including the first that matches; empty at the deadline.
inline std::vector<Got> receiveUntil(Session& session,
                                     const std::function<bool(const Got&)>& match) {
    std::vector<Got> all;
    Got got;
    while (nextReceipt(session, got)) {
        all.push_back(got);
        if (match(got)) return all;
    }
    return {};
}

// Whatever the session has waiting, taken as a program's loop takes it.
inline void takeWaiting(Session& session, std::vector<Got>& got) {
    std::vector<uint8_t> buffer(64);
    for (;;) {
        SessionReceipt receipt;
        size_t size = buffer.size();
        const ReceiveResult result = session.receive(receipt, buffer.data(), size);
        if (result == ReceiveResult::BufferTooSmall) {
            buffer.resize(size);
            continue;
        }
        if (result != ReceiveResult::Received) return;
        got.push_back({receipt.event, receipt.from, receipt.to, receipt.name,
                       std::string(buffer.begin(), buffer.begin() + size)});
    }
}

inline std::function<bool(const Got&)> is(SessionEvent event, uint32_t from = 0) {
    return [=](const Got& got) { return got.event == event && (from == 0 || got.from == from); };
}

// Waits until the session has as many players as given.
inline bool awaitPlayerCount(Session& session, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    std::vector<SessionPlayer> players;
    while (std::chrono::steady_clock::now() < deadline) {
        if (session.listPlayers(players) && players.size() == count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The ids of the session's players as it lists them.
inline std::vector<uint32_t> idsOf(Session& session) {
    std::vector<SessionPlayer> players;
    session.listPlayers(players);
    std::vector<uint32_t> ids;
    for (const SessionPlayer& player : players) ids.push_back(player.id);
    return ids;
}
