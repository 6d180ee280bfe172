#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// What one IPv4 address holds of an endpoint's connections. A connection is vouched for
// while its owner says so (one the endpoint made itself, or one whose peer it has let in);
// the others count against their address, which holds at most unvouchedLinksPerAddress of
// them, so that one client cannot take every slot. At that cap a new connection request
// takes the place of one that has had its chance: the address's oldest connection that
// has not said what it wants in the time that an honest peer takes for that, or else its
// oldest whose peer has stopped answering (never one from the request's own port). When
// the address has none such, the request is dropped unread and its sender's ENet asks
// again later. So peers behind one address that come together wait for each other's
// places, and a joiner that says what it wants gets in beside a client that keeps its
// connections silent, opens them again as they close, or has gone without a word.

constexpr size_t unvouchedLinksPerAddress = 8;

// An honest peer answers the handshake and says what it wants within a round trip of its
// connection request, one more of ENet's waits for each datagram lost on the way, and some
// scheduling delay on a busy machine. Its connection keeps its place for as many of ENet's
// resend waits on the link (the round trip that ENet has measured there, with room for its
// variation, or half a second before the first measure) from the request on, and at least
// for the minimum.
constexpr enet_uint32 graceResendWaits = 8;
constexpr enet_uint32 minimumGraceMs = 1000;
// A peer that answers sends an acknowledgement at least every ENet ping (half a second,
// each sent again after a resend wait until it is acknowledged); one that has acknowledged
// nothing for as many resend waits, and at least this long, has most likely gone.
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

    // Notes the connections that the endpoint's latest service call took in, each from
    // the moment of that call; called after every one.
    void noticeConnections();

    // The connections that lost their place to newer ones since the last call. ENet has
    // closed them (the other side is told); their slots may hold new connections already.
    std::vector<ENetPeer*> takeDisplaced();

    enum class Kind { Stranger, Spoken, Vouched };
    struct Standing {
        AddressShare* share = nullptr;
        Kind kind = Kind::Stranger;
        enet_uint32 connectId = 0;
        uint64_t seen = 0;     // the order in which connections were first seen; 0: not yet
        enet_uint32 since = 0; // ENet's time when it was first seen
    };

private:
    friend int admitWithinAddressShare(ENetHost*, ENetEvent*);
    ENetHost* endpoint_;
    std::vector<Standing> standings_;
    std::vector<ENetPeer*> displaced_;
};

// Whether the link's peer has acknowledged something lately (above): a join whose peer no
// longer answers is not let in, as it would only time out in the session.
bool answering(const ENetPeer* link);

// The link's peer said what it wants: it keeps its place while it answers.
void noteSpoken(ENetPeer* link);
// Only unvouched links count against their address.
void vouchFor(ENetPeer* link);
// The link is gone: whoever takes its slot next is a stranger.
void forgetStanding(ENetPeer* link);
