#pragma once

#include "platform/sessions/address_share.h"
#include "platform/sessions/session_protocol.h"

#include <enet/enet.h>

#include <cstdint>
#include <string>
#include <vector>

// What the session and the finder share of ENet: one process-wide start, endpoints with
// the protocol's limits, addresses, time-outs and sending one message.

// Channel 0 carries every control message and the reliable payloads in one order;
// channel 1 the unreliable payloads.
constexpr enet_uint8 reliableChannel = 0;
constexpr enet_uint8 unreliableChannel = 1;
constexpr size_t channelCount = 2;

// An endpoint bound to every local address at the port (0: the system picks one) with
// room for the given connections; null when the port is taken or ENet cannot start.
// Programs started later do not inherit its socket. Datagrams longer than ENet can read
// never reach it, and one address holds only its share of its connections
// (address_share.h).
ENetHost* openEndpoint(uint16_t port, size_t connections);

// Has the system tell the endpoint when a datagram it sent was refused (nothing listens at
// that port: ICMP port unreachable) instead of dropping the news. Each refusal fails one
// service call, which changes nothing else: the next call goes on.
void reportRefusals(ENetHost* endpoint);
// Takes the refusals told since the last call; true when one was of a datagram to the
// address.
bool takeRefusal(ENetHost* endpoint, const ENetAddress& address);

// Whether the endpoint's socket itself has failed, rather than one call on it: a datagram
// that ENet cannot use fails the service call that meets it, as a failing socket does.
bool endpointSocketFailed(ENetHost* endpoint);

// "host" or "host:port"; an empty host means this machine, a missing port the session
// port. False when the text is not such an address or the name cannot be resolved.
bool parseSessionAddress(const std::string& text, ENetAddress& address);

// Peers that stop answering are given up after minimum to maximum milliseconds: ENet
// gives a peer up once nothing it was sent has been acknowledged for the maximum, or for
// the minimum where the round trip is short (the resend interval has doubled from its
// first value 32 times over).
void setTimeouts(ENetPeer* peer, enet_uint32 minimum, enet_uint32 maximum);

// ENet resends what a peer has not acknowledged, each time waiting twice as long as the
// time before. capResendIntervals cuts those waits to this, for every peer of the
// endpoint: over a slow link that lost one datagram a few times in a row, the next try
// comes within seconds rather than half a minute later (and whatever follows it on the
// ordered channel with it). It runs after every service call; a peer is then given up at
// most this long after its maximum.
constexpr enet_uint32 resendIntervalCapMs = 3000;
void capResendIntervals(ENetHost* endpoint);

// Waits up to the milliseconds until a datagram is there for one of the endpoints.
void waitForDatagrams(const std::vector<ENetHost*>& endpoints, enet_uint32 milliseconds);

// Queues the message to the peer; false when it cannot be encoded or queued.
bool sendMessage(ENetPeer* peer, const SessionMessage& message, bool reliable);

// From the system's random source; false when it gives nothing.
bool randomJoinKey(JoinKey& key);
bool randomInstance(SessionInstance& instance);
