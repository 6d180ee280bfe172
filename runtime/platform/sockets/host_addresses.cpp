/*
 * Turns host names and the machine's interface list into host-order IPv4 numbers. The interface
 * functions share one walk of getifaddrs that keeps the up IPv4 entries with a loopback flag.
 * thisHostAddresses sets loopback numbers aside unless nothing else is up, while ownAddresses
 * keeps them. Nothing is cached: every call asks the system anew.
 */
#include "platform/sockets/host_addresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// Keeps the first occurrence and its order; the search is linear.
void addOnce(std::vector<uint32_t>& list, uint32_t ip) {
    if (std::find(list.begin(), list.end(), ip) == list.end()) list.push_back(ip);
}

// Only valid for an AF_INET address; both callers check the family first.
uint32_t hostOrderIp(const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

struct InterfaceAddress {
    uint32_t ip;
    bool loopback; // of a loopback interface
};

// The IPv4 numbers of the network interfaces that are up, in the system's order.
std::vector<InterfaceAddress> upInterfaceAddresses() {
    std::vector<InterfaceAddress> addresses;
    ifaddrs* interfaces = nullptr;
    // A failed query gives an empty list, so both interface functions then return nothing.
    if (getifaddrs(&interfaces) != 0) return addresses;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if (!(entry->ifa_flags & IFF_UP)) continue;
        addresses.push_back({hostOrderIp(entry->ifa_addr), (entry->ifa_flags & IFF_LOOPBACK) != 0});
    }
    freeifaddrs(interfaces);
    return addresses;
}

} // namespace

bool parseDottedIp(const std::string& text, uint32_t& ip) {
    in_addr address{};
    if (inet_aton(text.c_str(), &address) == 0) return false;
    ip = ntohl(address.s_addr);
    return true;
}

std::vector<uint32_t> resolveHostName(const std::string& name) {
    if (name.empty()) return thisHostAddresses();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One entry per address rather than one per socket type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<uint32_t> ips;
    // On failure nothing was allocated, so returning before freeaddrinfo leaks nothing.
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return ips;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next)
        if (entry->ai_family == AF_INET) addOnce(ips, hostOrderIp(entry->ai_addr));
    freeaddrinfo(found);
    return ips;
}

std::vector<uint32_t> thisHostAddresses() {
    std::vector<uint32_t> ips;
    std::vector<uint32_t> loopback;
    for (const InterfaceAddress& address : upInterfaceAddresses())
        addOnce(address.loopback ? loopback : ips, address.ip);
    // With loopback and one Ethernet interface up, only the Ethernet number is returned; with only
    // loopback up, the loopback number is.
    return ips.empty() ? loopback : ips;
}

std::vector<uint32_t> ownAddresses() {
    std::vector<uint32_t> ips;
    for (const InterfaceAddress& address : upInterfaceAddresses()) addOnce(ips, address.ip);
    return ips;
}
