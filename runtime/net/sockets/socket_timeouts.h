#pragma once

// Time-outs in milliseconds, set by UDPTimeouts and TCPTimeouts; never negative.
struct SocketTimeouts {
    // How long a UDP receive waits for a datagram.
    int udpReceive = 0;
    // How long an accept waits for a connection.
    int tcpAccept = 0;
    // How long a TCP read, or a TCP write to a peer that takes no more bytes, may take
    // in all.
    int tcpRead = 10000;
};

extern SocketTimeouts socketTimeouts;

// How long OpenTCPStream waits for the server to take the connection; programs cannot
// change it.
constexpr int tcpConnectTimeout = 5000;
