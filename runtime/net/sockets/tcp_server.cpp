/*
 * Implements the listening server: accept waits on the listening socket for up to the accept
 * time-out and wraps each new connection in a TCPStream that points back at the server. The server
 * keeps those streams so that closing it can destroy them and take them out of the registry that
 * owns them.
 */
#include "net/sockets/tcp_server.h"

#include "net/sockets/socket_timeouts.h"
#include "net/sockets/tcp_stream.h"
#include "platform/sockets/ip_sockets.h"

TCPServer::~TCPServer() { closeSocket(socket_); }

TCPStream* TCPServer::accept() {
    // A failed server (-1) returns null without touching its socket.
    if (state_ != 0) return nullptr;
    switch (waitReadable(socket_, socketTimeouts.tcpAccept)) {
    case SocketWait::TimedOut: return nullptr;
    case SocketWait::Failed: state_ = -1; return nullptr;
    case SocketWait::Ready: break;
    }
    const int connection = acceptConnection(socket_);
    // A connection that is not there after the wait reported Ready is not treated as a failure;
    // only another negative result fails the server.
    if (connection == socketWouldWait) return nullptr;
    if (connection < 0) {
        state_ = -1;
        return nullptr;
    }
    auto* stream = new TCPStream(connection, this);
    accepted_.insert(stream);
    return stream;
}

void TCPServer::closeAcceptedStreams(std::set<TCPStream*>& owners) {
    while (!accepted_.empty()) {
        // Erasing from the owning registry first keeps that set from holding the pointer about to
        // be deleted.
        TCPStream* stream = *accepted_.begin();
        owners.erase(stream);
        delete stream; // leaves accepted_ through forget()
    }
}
