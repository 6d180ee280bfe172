#pragma once

#include "net/sockets/sockets_module.h"

#include <set>
#include <vector>

class TCPServer;
class TCPStream;
class UDPStream;

// What the sockets module keeps for a run. Each registry owns the objects in it; an
// accepted stream is owned by tcpStreamSet, its server only refers to it.
struct SocketsState {
    std::set<UDPStream*> udpStreamSet;
    std::set<TCPStream*> tcpStreamSet;
    std::set<TCPServer*> tcpServerSet;
    // The IPs that the last CountHostIPs found, in the resolver's order.
    std::vector<int> hostIPList;
    MessagePump pump = nullptr;
};

extern SocketsState sockets;
