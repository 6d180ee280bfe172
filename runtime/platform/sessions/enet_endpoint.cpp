#include "platform/sessions/enet_endpoint.h"

#include "platform/sessions/closed_links.h"
#include "platform/sessions/session.h"

#include <enet/time.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

bool startEnet() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = enet_initialize() == 0; });
    return started;
}

// A decimal port from 1 to 65535, nothing else.
bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535;
}

// The system's random source: no one can work out a key from the ones before it.
bool randomBytes(uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// ENet reads each datagram into a buffer of its largest MTU and fails the whole service
// call for a longer one. The kernel drops those before they are queued, so that no number
// of them takes room from the peers' datagrams in the socket's queue or time from the
// service loop. The filter of a UDP socket sees a datagram from its 8-byte header on.
bool dropDatagramsTooLongForEnet(ENetSocket socket) {
    constexpr uint32_t udpHeaderSize = 8;
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0),
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, udpHeaderSize + ENET_PROTOCOL_MAXIMUM_MTU, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, 0xffffffff), // the whole datagram
        BPF_STMT(BPF_RET | BPF_K, 0),          // none of it
    };
    sock_fprog program{sizeof code / sizeof code[0], code};
    return setsockopt(socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
}

// Every datagram passes here before ENet reads it.
int readDatagram(ENetHost* endpoint, ENetEvent* event) {
    noteDisconnection(endpoint);
    return admitWithinAddressShare(endpoint, event);
}

} // namespace

int sessionPort() {
    const char* configured = std::getenv("EMBER_SESSION_PORT");
    int port;
    if (configured && parsePort(configured, port)) return port;
    return defaultSessionPort;
}

ENetHost* openEndpoint(uint16_t port, size_t connections) {
    if (!startEnet()) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    ENetHost* endpoint = enet_host_create(&address, connections, channelCount, 0, 0);
    if (!endpoint) return nullptr;
    endpoint->maximumPacketSize = maxMessageSize;
    // ENet opens its socket without close-on-exec: a program started during the game
    // would keep the port bound after the session has ended.
    fcntl(endpoint->socket, F_SETFD, FD_CLOEXEC);
    // Where the kernel takes no filter the service loop still drops those datagrams, one
    // service call each.
    dropDatagramsTooLongForEnet(endpoint->socket);
    forgetClosedLinks(endpoint);
    endpoint->intercept = readDatagram;
    return endpoint;
}

void reportRefusals(ENetHost* endpoint) {
    const int on = 1;
    setsockopt(endpoint->socket, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
}

// The system queues each report with the address that the refused datagram went to, and
// the start of that datagram (read into a byte: qemu-i386 takes no report into no buffer).
// However many reports wait, one call takes a bounded number of them.
bool takeRefusal(ENetHost* endpoint, const ENetAddress& address) {
    constexpr uint8_t destinationUnreachable = 3, portUnreachable = 3;
    constexpr int reportsPerCall = 64;
    bool refused = false;
    for (int taken = 0; taken < reportsPerCall; ++taken) {
        sockaddr_in to{};
        char start;
        iovec datagram{&start, sizeof start};
        char control[256];
        msghdr report{};
        report.msg_name = &to;
        report.msg_namelen = sizeof to;
        report.msg_iov = &datagram;
        report.msg_iovlen = 1;
        report.msg_control = control;
        report.msg_controllen = sizeof control;
        if (recvmsg(endpoint->socket, &report, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
        for (cmsghdr* part = CMSG_FIRSTHDR(&report); part; part = CMSG_NXTHDR(&report, part)) {
            if (part->cmsg_level != IPPROTO_IP || part->cmsg_type != IP_RECVERR) continue;
            sock_extended_err error;
            std::memcpy(&error, CMSG_DATA(part), sizeof error);
            refused |= error.ee_origin == SO_EE_ORIGIN_ICMP &&
                       error.ee_type == destinationUnreachable &&
                       error.ee_code == portUnreachable && to.sin_addr.s_addr == address.host &&
                       ntohs(to.sin_port) == address.port;
        }
    }
    return refused;
}

bool endpointSocketFailed(ENetHost* endpoint) {
    // A pending error reports on a datagram sent earlier; only a descriptor that is no
    // longer a socket cannot go on.
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(endpoint->socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0;
}

bool parseSessionAddress(const std::string& text, ENetAddress& address) {
    if (!startEnet()) return false;
    std::string host = text;
    int port = sessionPort();
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        if (!parsePort(text.substr(colon + 1), port)) return false;
        host = text.substr(0, colon);
    }
    if (host.empty()) host = "127.0.0.1";
    address.port = static_cast<enet_uint16>(port);
    return enet_address_set_host(&address, host.c_str()) == 0;
}

void setTimeouts(ENetPeer* peer, enet_uint32 minimum, enet_uint32 maximum) {
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, minimum, maximum);
}

// ENet checks a peer's resends when its next time-out comes: that moment moves up with
// the cut intervals.
void capResendIntervals(ENetHost* endpoint) {
    for (ENetPeer* peer = endpoint->peers; peer < endpoint->peers + endpoint->peerCount; ++peer) {
        ENetList& sent = peer->sentReliableCommands;
        if (peer->state == ENET_PEER_STATE_DISCONNECTED || enet_list_empty(&sent)) continue;
        for (ENetListIterator node = enet_list_begin(&sent); node != enet_list_end(&sent);
             node = enet_list_next(node)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(node);
            if (command->roundTripTimeout <= resendIntervalCapMs) continue;
            command->roundTripTimeout = resendIntervalCapMs;
            const enet_uint32 due = command->sentTime + resendIntervalCapMs;
            if (ENET_TIME_LESS(due, peer->nextTimeout)) peer->nextTimeout = due;
        }
    }
}

void waitForDatagrams(const std::vector<ENetHost*>& endpoints, enet_uint32 milliseconds) {
    std::vector<pollfd> sockets;
    for (ENetHost* endpoint : endpoints) sockets.push_back({endpoint->socket, POLLIN, 0});
    poll(sockets.data(), sockets.size(), static_cast<int>(milliseconds));
}

bool sendMessage(ENetPeer* peer, const SessionMessage& message, bool reliable) {
    const std::vector<uint8_t> bytes = encodeMessage(message);
    if (bytes.empty()) return false;
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    if (enet_peer_send(peer, reliable ? reliableChannel : unreliableChannel, packet) == 0)
        return true;
    enet_packet_destroy(packet);
    return false;
}

bool randomJoinKey(JoinKey& key) { return randomBytes(key.bytes, sizeof key.bytes); }

bool randomInstance(SessionInstance& instance) {
    return randomBytes(instance.bytes, sizeof instance.bytes);
}
