#pragma once

#include "platform/sessions/session.h"

#include <enet/enet.h>

#include <memory>

// The ENet session: one endpoint connected to every other peer, serviced by a thread of
// its own so that connections stay alive (and time out) whatever the program does.

// Room for every peer of a full session and a few enumerations at once.
constexpr size_t endpointConnections = maxSessionPeers + 8;

// A new session hosted at the session port.
std::unique_ptr<Session> hostPeerSession(const SessionDescription& description);
// Joins the session with the instance hosted at the address; null when the host refuses,
// or when the host or a peer it names cannot be reached within a few seconds.
std::unique_ptr<Session> joinPeerSession(const ENetAddress& host,
                                         const SessionDescription& description);
