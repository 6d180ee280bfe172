/*
 * Defines the sockets module's run-wide state and time-outs, resets both when a run starts and, at
 * the end of a run, destroys every object still registered. Streams go before servers, so each
 * accepted stream has already removed itself from its server through forget by the time that
 * server is deleted.
 */
#include "net/sockets/sockets_module.h"

#include "net/sockets/socket_timeouts.h"
#include "net/sockets/sockets_state.h"
#include "net/sockets/tcp_server.h"
#include "net/sockets/tcp_stream.h"
#include "net/sockets/udp_stream.h"

SocketTimeouts socketTimeouts;
SocketsState sockets;

namespace {

// Takes the lowest object out of the registry and destroys it.
template <typename T> void destroyFirst(std::set<T*>& registry) {
    // Taking the pointer out of the registry before the delete keeps the set from holding it while
    // the destructor runs.
    T* object = *registry.begin();
    registry.erase(registry.begin());
    delete object;
}

} // namespace

bool sockets_create(MessagePump pump) {
    socketTimeouts = SocketTimeouts{};
    sockets = SocketsState{};
    sockets.pump = pump;
    return true;
}

bool sockets_destroy() {
    while (!sockets.udpStreamSet.empty()) destroyFirst(sockets.udpStreamSet);
    while (!sockets.tcpStreamSet.empty()) destroyFirst(sockets.tcpStreamSet);
    while (!sockets.tcpServerSet.empty()) destroyFirst(sockets.tcpServerSet);
    sockets.hostIPList.clear();
    return true;
}
