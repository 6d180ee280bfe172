#pragma once

#include "core/files/stream.h"
#include "platform/sockets/ip_sockets.h"

class TCPServer;

// A connected TCP socket. Its state is 0 while open, 1 once the peer has closed the
// connection and -1 after a failure or a time-out; 1 and -1 last (only a failing pending
// count still turns 1 into -1), and reads and writes then move nothing.
class TCPStream final : public Stream {
public:
    // Takes over the connected socket; owner is the server that accepted it, or null.
    TCPStream(int socket, TCPServer* owner);
    // Leaves the owner's accepted streams.
    ~TCPStream() override;

    // Waits until all count bytes have come, for at most the TCP read time-out in all;
    // what came. Running out of time fails the stream.
    int read(char* buffer, int count) override;
    // Waits until the connection has taken all count bytes, for at most the TCP read
    // time-out in all; what it took. Running out of time fails the stream.
    int write(const char* buffer, int count) override;
    int avail() override;
    // Never waits: 0 while the connection is open with nothing pending, else the state.
    int eof() override;

    // The peer's address; 0 and 0 when the system could not tell it.
    Ipv4Address peer() const { return peer_; }

private:
    int socket_;
    TCPServer* owner_;
    int state_ = 0;
    Ipv4Address peer_;
};
