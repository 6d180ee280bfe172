#pragma once

#include "platform/sessions/session.h"
#include "platform/sessions/session_protocol.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <memory>

// The ENet session: one endpoint connected to every other peer, serviced by a thread of
// its own so that connections stay alive (and time out) whatever the program does.

// A finder or joiner whose connection the host closed before answering it (the host had
// no place for it at its address, or was leaving) asks again after this, while its time
// lasts.
constexpr std::chrono::milliseconds askAgainPause{200};

// A peer that leaves waits up to this long for its links to close (and then closes its
// endpoint). ENet closes a link once the other peer has acknowledged everything sent on
// it, the disconnection last: over a slow or lossy link what it sent last, and then its
// disconnection, go again meanwhile, until they arrive.
constexpr auto leaveDeadline = std::chrono::seconds(4);

// Room for every peer of a full session and a few enumerations at once.
constexpr size_t endpointConnections = maxSessionPeers + 8;

// What a peer that has not been let in yet may have waiting at another, in message bytes:
// far more than a peer sends in the moment between its admission and a member hearing of
// it. As much again may wait to go to a peer that has not recognised the other yet.
constexpr size_t heldBytesLimit = 16 * maxMessageSize;

// Programs see player ids as signed numbers, and a player id holds its peer's id in its
// high half: peer ids stay below this.
constexpr uint32_t peerIdSpace = 0x8000;

// The deadlines of sessions and the peer ids they give. A session takes the values that
// hold when it starts; only tests change them.
struct SessionLimits {
    // A join that has not completed within this fails: room for a dozen round trips of
    // more than a second each, with datagrams lost on the way.
    std::chrono::milliseconds joinDeadline{30000};
    // A connection made to a peer that has not said who it is within this is closed; an
    // enumeration takes no longer.
    std::chrono::milliseconds strangerDeadline{15000};
    // A link between the host and another peer with nothing acknowledged for this long is
    // given up, and on a link whose round trip is short after 5 seconds (ENet's own
    // figure) already.
    std::chrono::milliseconds hostLinkTimeout{22000};
    // A link between two other peers waits longer. The host speaks for the session: it
    // gives up a peer that vanished, and has every member give it up, before any member's
    // own link to that peer would; a link that a peer cannot use for this long is
    // reported to the host, which decides which of the two stays.
    std::chrono::milliseconds memberLinkTimeout{40000};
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
// or when the join has not completed by the join deadline.
std::unique_ptr<Session> joinPeerSession(const ENetAddress& host,
                                         const SessionDescription& description);
