/*
 * Implements blocking TCP reads and writes on top of socket calls that do not wait: each transfer
 * moves what the socket takes at once and, when nothing moves, waits for readiness with the time
 * left on one deadline shared by all the waits of that call. Failures and the peer's close are
 * kept in the stream's state, which stops all later transfers.
 */
#include "net/sockets/tcp_stream.h"

#include "net/sockets/socket_timeouts.h"
#include "net/sockets/tcp_server.h"
#include "net/sockets/wait_deadline.h"

// The peer stays 0 and 0 when the system cannot tell it.
TCPStream::TCPStream(int socket, TCPServer* owner) : socket_(socket), owner_(owner) {
    peerAddress(socket, peer_);
}

TCPStream::~TCPStream() {
    // Telling the owner first keeps a server from deleting this stream a second time in
    // closeAcceptedStreams.
    if (owner_) owner_->forget(this);
    closeSocket(socket_);
}

int TCPStream::read(char* buffer, int count) {
    if (state_ != 0 || count <= 0) return 0;
    WaitDeadline deadline(socketTimeouts.tcpRead);
    int stored = 0;
    while (stored < count) {
        // A positive count moves forward, 0 means the peer closed and any other negative means
        // nothing was there yet, so it waits: with count 10, receiving 4, then waiting, then
        // receiving 6 returns 10.
        const int received = receiveNow(socket_, buffer + stored, count - stored);
        if (received > 0) {
            stored += received;
        } else if (received == 0) {
            state_ = 1;
            break;
        } else if (received == socketFailed ||
                   waitReadable(socket_, deadline.remaining()) != SocketWait::Ready) {
            state_ = -1;
            break;
        }
    }
    return stored;
}

int TCPStream::write(const char* buffer, int count) {
    if (state_ != 0 || count <= 0) return 0;
    WaitDeadline deadline(socketTimeouts.tcpRead);
    int sent = 0;
    while (sent < count) {
        const int taken = sendNow(socket_, buffer + sent, count - sent);
        // Only a negative result other than socketFailed leads to a wait for writability, bounded
        // by the same deadline.
        if (taken >= 0) {
            sent += taken;
        } else if (taken == socketFailed ||
                   waitWritable(socket_, deadline.remaining()) != SocketWait::Ready) {
            state_ = -1;
            break;
        }
    }
    return sent;
}

int TCPStream::avail() {
    const int pending = pendingBytes(socket_);
    // A failing pending count fails the stream, even one that had already ended with 1.
    if (pending >= 0) return pending;
    state_ = -1;
    return 0;
}

int TCPStream::eof() {
    if (state_ != 0) return state_;
    // A time-out of 0 only polls.
    switch (waitReadable(socket_, 0)) {
    case SocketWait::TimedOut: return 0;
    case SocketWait::Failed: state_ = -1; break;
    case SocketWait::Ready:
        // Readable with nothing pending means the peer has closed; a failure in avail is kept
        // rather than turned into 1.
        if (avail() == 0 && state_ == 0) state_ = 1;
        break;
    }
    return state_;
}
