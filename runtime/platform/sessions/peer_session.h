#pragma once

#include "platform/sessions/session.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <memory>

// The ENet session: one endpoint connected to every other peer, serviced by a thread of
// its own so that connections stay alive (and time out) whatever the program does.

// Room for every peer of a full session and a few enumerations at once.
constexpr size_t endpointConnections = maxSessionPeers + 8;

// Programs see player ids as signed numbers, and a player id holds its peer's id in its
// high half: peer ids stay below this.
constexpr uint32_t peerIdSpace = 0x8000;

// The deadlines of sessions and the peer ids they give. A session takes the values that
// hold when it starts; only tests change them.
struct SessionLimits {
    // A join that has not completed within this fails.
    std::chrono::milliseconds joinDeadline{10000};
    // A connection made to a peer that has not said who it is within this is closed.
    std::chrono::milliseconds strangerDeadline{5000};
    // How many joins from one IPv4 address the host completes at once, and how often it
    // completes another after that: one client that joins and leaves again and again
    // cannot use up the peer ids of a session in any time that a session lasts.
    uint32_t joinsPerAddress = 16;
    std::chrono::milliseconds joinInterval{1000};
    // Peer ids given stay below this (at most peerIdSpace).
    uint32_t peerIdLimit = peerIdSpace;
};
const SessionLimits& sessionLimits();
void setSessionLimits(const SessionLimits& limits);

// A new session hosted at the session port.
std::unique_ptr<Session> hostPeerSession(const SessionDescription& description);
// Joins the session with the instance hosted at the address; null when the host refuses,
// or when the host or a peer it names cannot be reached within a few seconds.
std::unique_ptr<Session> joinPeerSession(const ENetAddress& host,
                                         const SessionDescription& description);
