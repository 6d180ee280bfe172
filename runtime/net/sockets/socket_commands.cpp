/*
 * Implements the runtime's socket commands: host-name lookup, UDP streams, TCP streams and TCP
 * servers, each handed to the program as an integer handle. Each object created here is inserted
 * into its registry in the shared sockets state, which owns it, and handleOf turns it into the
 * handle. Lookups by handle consult the registry only when the debug flag is on, and closing takes
 * an object out of its registry before deleting it. The time-out commands clamp their values into
 * socketTimeouts, which the stream and server objects read when they wait. The command table maps
 * signature strings to these routines and sockets_register passes it on.
 */
#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "core/strings/number_text.h"
#include "core/strings/runtime_string.h"
#include "net/sockets/socket_timeouts.h"
#include "net/sockets/sockets_module.h"
#include "net/sockets/sockets_state.h"
#include "net/sockets/tcp_server.h"
#include "net/sockets/tcp_stream.h"
#include "net/sockets/udp_stream.h"
#include "platform/sockets/host_addresses.h"
#include "platform/sockets/ip_sockets.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Length of the queue of pending connections passed to each listening socket.
constexpr int listenBacklog = 5;

// Handles name objects only while their registry holds them; the checks run with a
// debugger attached.
template <typename T> T* objectIn(const std::set<T*>& registry, int handle, const char* missing) {
    // With the debug flag off the registry is not consulted, and the object is returned as the
    // handle names it.
    T* object = objectOfHandle<T>(handle);
    if (debugFlag() && !registry.count(object)) raiseRuntimeError(missing);
    return object;
}

UDPStream* udpStream(int handle) {
    return objectIn(sockets.udpStreamSet, handle, "UDP Stream does not exist");
}

TCPStream* tcpStream(int handle) {
    return objectIn(sockets.tcpStreamSet, handle, "TCP Stream does not exist");
}

TCPServer* tcpServer(int handle) {
    return objectIn(sockets.tcpServerSet, handle, "TCP Server does not exist");
}

// Destroys the object only when the registry held it, so that closing a handle twice
// destroys it once.
template <typename T> void release(std::set<T*>& registry, T* object) {
    if (registry.erase(object)) delete object;
}

// A time-out below 0 waits as long as 0 does: it only polls.
int timeout(int milliseconds) { return std::max(0, milliseconds); }

RuntimeString* DottedIP(int ip) {
    const uint32_t bits = static_cast<uint32_t>(ip);
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (shift != 24) text += '.';
        text += intToString(static_cast<int>(bits >> shift & 0xFF));
    }
    return new RuntimeString(text);
}

int CountHostIPs(RuntimeString* hostName) {
    const std::string name = take(hostName);
    // Each call replaces the previous list, so HostIP indexes always refer to the latest lookup; a
    // name that resolves to nothing leaves the list empty and returns 0.
    sockets.hostIPList.clear();
    for (uint32_t ip : resolveHostName(name)) sockets.hostIPList.push_back(static_cast<int>(ip));
    return static_cast<int>(sockets.hostIPList.size());
}

int HostIP(int index) {
    // Indexes are 1-based: with three addresses 1 to 3 are valid, while 0 or 4 give 0, or a
    // runtime error when the debug flag is on.
    const bool inList = index >= 1 && index <= static_cast<int>(sockets.hostIPList.size());
    if (debugFlag() && !inList) raiseRuntimeError("Host index out of range");
    return inList ? sockets.hostIPList[index - 1] : 0;
}

int CreateUDPStream(int port) {
    const int socket = openDatagramSocket(port);
    // Handle 0 is what the program receives for any failure to open.
    if (socket == noSocket) return 0;
    Ipv4Address local;
    // The bound address is recorded so that UDPStreamIP and UDPStreamPort can report the address
    // actually bound.
    localAddress(socket, local);
    auto* stream = new UDPStream(socket, local);
    sockets.udpStreamSet.insert(stream);
    return handleOf(stream);
}

// The handle is checked before release, and release ignores an object the registry no longer
// holds.
void CloseUDPStream(int handle) { release(sockets.udpStreamSet, udpStream(handle)); }

void SendUDPMsg(int handle, int ip, int port) {
    // The int IP is reinterpreted as the unsigned address bits; the table's signature defaults
    // dest_port to 0, which the stream reads as its own port.
    udpStream(handle)->send(static_cast<uint32_t>(ip), port);
}

// The sender's IP, or 0 when nothing arrived within the UDP receive time-out.
int RecvUDPMsg(int handle) { return udpStream(handle)->recv(); }
int UDPStreamIP(int handle) { return static_cast<int>(udpStream(handle)->localAddress().ip); }
int UDPStreamPort(int handle) { return udpStream(handle)->localAddress().port; }
int UDPMsgIP(int handle) { return static_cast<int>(udpStream(handle)->senderAddress().ip); }
int UDPMsgPort(int handle) { return udpStream(handle)->senderAddress().port; }

void UDPTimeouts(int receive) { socketTimeouts.udpReceive = timeout(receive); }

// A dotted IP is taken as it is; anything else is a name, and its first address is used.
bool serverAddress(const std::string& server, uint32_t& ip) {
    // A string that parses as a dotted IP is never passed to the resolver.
    if (parseDottedIp(server, ip)) return true;
    const std::vector<uint32_t> found = resolveHostName(server);
    if (found.empty()) return false;
    ip = found.front();
    return true;
}

int OpenTCPStream(RuntimeString* serverText, int serverPort, int localPort) {
    const std::string server = take(serverText);
    uint32_t ip;
    // A server name that resolves to nothing gives handle 0 without any socket being opened.
    if (!serverAddress(server, ip)) return 0;
    // The connect waits at most tcpConnectTimeout, which TCPTimeouts does not change.
    const int socket = openConnectedSocket({ip, serverPort}, localPort, tcpConnectTimeout);
    if (socket == noSocket) return 0;
    // A stream opened here has no owning server, so its destructor tells no server to forget it.
    auto* stream = new TCPStream(socket, nullptr);
    sockets.tcpStreamSet.insert(stream);
    return handleOf(stream);
}

void CloseTCPStream(int handle) { release(sockets.tcpStreamSet, tcpStream(handle)); }

int CreateTCPServer(int port) {
    const int socket = openListeningSocket(port, listenBacklog);
    if (socket == noSocket) return 0;
    auto* server = new TCPServer(socket);
    sockets.tcpServerSet.insert(server);
    return handleOf(server);
}

// Accepted streams are destroyed first, each leaving tcpStreamSet, because the server's destructor
// closes only the listening socket; a server no longer in the registry is left untouched.
void CloseTCPServer(int handle) {
    TCPServer* server = tcpServer(handle);
    if (!sockets.tcpServerSet.erase(server)) return;
    server->closeAcceptedStreams(sockets.tcpStreamSet);
    delete server;
}

int AcceptTCPStream(int handle) {
    TCPServer* server = tcpServer(handle);
    // The message pump runs once before the accept waits for up to the accept time-out; when it
    // reports that the run must end, an ebEx is thrown instead of accepting.
    if (!sockets.pump()) throw ebEx{nullptr};
    TCPStream* stream = server->accept();
    // Null covers a time-out, an accept that would have waited and a failed server, and all of
    // them give handle 0.
    if (!stream) return 0;
    // The registry owns the new stream, while the server keeps a reference to it so that closing
    // the server can destroy it.
    sockets.tcpStreamSet.insert(stream);
    return handleOf(stream);
}

int TCPStreamIP(int handle) { return static_cast<int>(tcpStream(handle)->peer().ip); }
int TCPStreamPort(int handle) { return tcpStream(handle)->peer().port; }

void TCPTimeouts(int read, int accept) {
    socketTimeouts.tcpRead = timeout(read);
    socketTimeouts.tcpAccept = timeout(accept);
}

// Registration order is part of the linking interface.
const Command socketCommands[] = {
    {"$DottedIP%IP", routine<DottedIP>},
    {"%CountHostIPs$host_name", routine<CountHostIPs>},
    {"%HostIP%host_index", routine<HostIP>},
    {"%CreateUDPStream%port=0", routine<CreateUDPStream>},
    {"CloseUDPStream%udp_stream", routine<CloseUDPStream>},
    {"SendUDPMsg%udp_stream%dest_ip%dest_port=0", routine<SendUDPMsg>},
    {"%RecvUDPMsg%udp_stream", routine<RecvUDPMsg>},
    {"%UDPStreamIP%udp_stream", routine<UDPStreamIP>},
    {"%UDPStreamPort%udp_stream", routine<UDPStreamPort>},
    {"%UDPMsgIP%udp_stream", routine<UDPMsgIP>},
    {"%UDPMsgPort%udp_stream", routine<UDPMsgPort>},
    {"UDPTimeouts%recv_timeout", routine<UDPTimeouts>},
    {"%OpenTCPStream$server%server_port%local_port=0", routine<OpenTCPStream>},
    {"CloseTCPStream%tcp_stream", routine<CloseTCPStream>},
    {"%CreateTCPServer%port", routine<CreateTCPServer>},
    {"CloseTCPServer%tcp_server", routine<CloseTCPServer>},
    {"%AcceptTCPStream%tcp_server", routine<AcceptTCPStream>},
    {"%TCPStreamIP%tcp_stream", routine<TCPStreamIP>},
    {"%TCPStreamPort%tcp_stream", routine<TCPStreamPort>},
    {"TCPTimeouts%read_millis%accept_millis", routine<TCPTimeouts>},
};

} // namespace

// Hands the table, in its fixed order, to the callback.
void sockets_register(RegisterSymbol callback) { registerCommands(callback, socketCommands); }
