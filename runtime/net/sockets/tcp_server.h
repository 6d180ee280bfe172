#pragma once

#include <set>

class TCPStream;

// A listening TCP socket that hands out the connections it accepts as TCPStreams. A
// failed wait or accept fails it for good: it then accepts nothing.
class TCPServer {
public:
    // Takes over the listening socket.
    explicit TCPServer(int socket) : socket_(socket) {}
    // Closes the listening socket; the accepted streams must be gone by then.
    ~TCPServer();

    TCPServer(const TCPServer&) = delete;
    TCPServer& operator=(const TCPServer&) = delete;

    // Waits up to the accept time-out for a connection; a new stream owned by the
    // caller, or null.
    TCPStream* accept();
    // Destroys the streams accepted from this server that are still open, taking each
    // out of the registry that owns it.
    void closeAcceptedStreams(std::set<TCPStream*>& owners);
    // Called by an accepted stream as it goes.
    void forget(TCPStream* stream) { accepted_.erase(stream); }

private:
    int socket_;
    int state_ = 0;
    std::set<TCPStream*> accepted_;
};
