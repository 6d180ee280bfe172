#include "platform/sessions/listed_addresses.h"

#include "platform/sockets/host_addresses.h"

#include <algorithm>

namespace {

constexpr uint32_t loopbackAddress = 0x7F000001; // 127.0.0.1

bool onLoopback(uint32_t ip) { return ip >> 24 == 127; }

} // namespace

PeerListing::PeerListing() : ownAddresses_(ownAddresses()) {}

PeerAddress PeerListing::listed(const ENetAddress& reached) const {
    PeerAddress address;
    // ENet keeps the host in network order; the first-octet test and the comparison with own
    // addresses need host order.
    address.ip = ENET_NET_TO_HOST_32(reached.host);
    address.port = reached.port;
    if (onLoopback(address.ip) ||
        std::find(ownAddresses_.begin(), ownAddresses_.end(), address.ip) != ownAddresses_.end())
        address.ip = loopbackAddress;
    return address;
}

ENetAddress reachListed(const PeerAddress& listed, const ENetAddress& teller) {
    ENetAddress address = teller;
    // A loopback listing keeps the teller's host and takes only the listed port.
    if (!onLoopback(listed.ip)) address.host = ENET_HOST_TO_NET_32(listed.ip);
    address.port = listed.port;
    return address;
}
