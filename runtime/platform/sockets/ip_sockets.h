#pragma once

#include <cstdint>

// IPv4 TCP and UDP sockets. Addresses are in host byte order with the first number of
// the dotted form in the most significant byte; ports are 0 to 65535. A socket is a
// descriptor number. Nothing here ever raises a signal: a send to a peer that has gone
// fails by its result.

struct Ipv4Address {
    uint32_t ip = 0;
    int port = 0;
};

constexpr int noSocket = -1;

// A datagram socket bound to every local address and the port (0: the system picks
// one); noSocket when the port is taken or no socket can be had.
int openDatagramSocket(int port);
// A stream socket bound to every local address and the port, listening with the
// backlog. A port that only closed connections still hold can be listened on again.
int openListeningSocket(int port, int backlog);
// A stream socket connected to the server, bound to localPort first when that is not 0;
// noSocket when the server refuses, or has not taken the connection within the
// milliseconds (where a server's queue is full, Linux keeps resending the handshake for
// about two minutes instead of refusing).
int openConnectedSocket(Ipv4Address server, int localPort, int milliseconds);

// The next connection waiting on a listening socket; never waits. socketWouldWait when
// none is waiting (one that was reset before it was taken included), socketFailed when
// the listening socket failed.
int acceptConnection(int listener);

// Closing never waits for unsent bytes: the system delivers them in the background.
void closeSocket(int socket);

enum class SocketWait { Ready, TimedOut, Failed };
// One wait of at most the given milliseconds (0 only polls). A socket with an error or
// a closed connection counts as ready: the next transfer reports it. Once a termination
// signal has arrived (platform/faults/termination_signals.h), a wait for a socket that is
// not ready ends at once, as timed out.
SocketWait waitReadable(int socket, int milliseconds);
SocketWait waitWritable(int socket, int milliseconds);

// The bytes of a connection that can be received now; -1 on failure.
int pendingBytes(int socket);

// Results of the transfers: a count of bytes, or one of these.
constexpr int socketFailed = -1;
constexpr int socketWouldWait = -2;

// Up to count bytes of a connection, without waiting; 0 means the peer closed it.
int receiveNow(int socket, char* buffer, int count);
// As many of the bytes as the connection takes now, without waiting.
int sendNow(int socket, const char* bytes, int count);
// One datagram, cut to size, without waiting; its sender in sender.
int receiveDatagram(int socket, char* buffer, int size, Ipv4Address& sender);
// One datagram of all the bytes (an empty one for size 0); the count sent. Waits only
// while the system's own send queue is full, which it empties by itself.
int sendDatagram(int socket, const char* bytes, int size, Ipv4Address destination);

bool localAddress(int socket, Ipv4Address& address);
bool peerAddress(int socket, Ipv4Address& address);
