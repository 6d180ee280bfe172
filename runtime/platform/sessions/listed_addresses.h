#pragma once

#include "platform/sessions/session_protocol.h"

#include <enet/enet.h>

#include <cstdint>
#include <vector>

// Where one peer tells another that a third peer is: the host lists the other peers to a
// joiner (JoinAccept), a member names the host to a finder (HostAddress). Each says where
// it reaches that peer itself, except where that peer is on its own machine: there it
// reaches it at a loopback address or at one of the machine's own addresses, which from
// elsewhere may be out of reach, behind a NAT, or another machine altogether. It says
// 127.0.0.1 instead, which stands for its machine: the one told reaches that peer where
// it reached the peer that told it, through the same address and any NAT on the way.

// Tells where this peer reaches others, by this machine's addresses as they were when it
// was made.
class PeerListing {
public:
    // Takes this machine's own addresses as the system lists them now.
    PeerListing();

    // Where this peer reaches the other, as it is told (ip and port).
    PeerAddress listed(const ENetAddress& reached) const;

private:
    std::vector<uint32_t> ownAddresses_;
};

// Where a listed peer is reached by one that reached the peer that listed it at teller.
ENetAddress reachListed(const PeerAddress& listed, const ENetAddress& teller);
