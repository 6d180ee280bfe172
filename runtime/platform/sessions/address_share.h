#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// What one IPv4 address holds of an endpoint's connections. A connection is vouched for
// while its owner says so (one the endpoint made itself, or one whose peer it has let in);
// the others count against their address, which holds at most unvouchedLinksPerAddress of
// them, so that one client cannot take every slot. At that cap a new connection request
// takes the place of the address's oldest connection that has not said who it is, or
// whose peer has acknowledged nothing for silentLinkMs; when the address has none such,
// the request is dropped unread and its sender's ENet asks again later. A joiner that
// says who it is at once thus gets in beside a client that keeps its connections silent.

constexpr size_t unvouchedLinksPerAddress = 8;
// A peer that answers sends an acknowledgement at least every ENet ping (half a second);
// one that has said nothing for this long has most likely gone.
constexpr enet_uint32 silentLinkMs = 3000;

// Filters the endpoint's datagrams as above before ENet reads them: ENet's intercept.
// Without an AddressShare on the endpoint, an address at its cap has its requests dropped.
int admitWithinAddressShare(ENetHost* endpoint, ENetEvent* event);

// The standing of every connection slot of one endpoint. The endpoint keeps pointing at
// it (each slot's data) until the endpoint is destroyed: this goes after it.
class AddressShare {
public:
    explicit AddressShare(ENetHost* endpoint);
    AddressShare(const AddressShare&) = delete;
    AddressShare& operator=(const AddressShare&) = delete;

    // The connections that lost their place to newer ones since the last call. ENet has
    // closed them (the other side is told); their slots may hold new connections already.
    std::vector<ENetPeer*> takeDisplaced();

    enum class Kind { Stranger, Spoken, Vouched };
    struct Standing {
        AddressShare* share = nullptr;
        Kind kind = Kind::Stranger;
        enet_uint32 connectId = 0;
        uint64_t seen = 0; // the order in which connections were first seen; 0: not yet
    };

private:
    friend int admitWithinAddressShare(ENetHost*, ENetEvent*);
    std::vector<Standing> standings_;
    std::vector<ENetPeer*> displaced_;
};

// The link's peer said who it is: it keeps its place while it answers.
void noteSpoken(ENetPeer* link);
// Only unvouched links count against their address.
void vouchFor(ENetPeer* link);
// The link is gone: whoever takes its slot next is a stranger.
void forgetStanding(ENetPeer* link);
