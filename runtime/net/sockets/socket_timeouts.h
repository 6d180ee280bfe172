#pragma once

// Time-outs in milliseconds, set by UDPTimeouts and TCPTimeouts.
struct SocketTimeouts {
    int udpReceive = 0;
    int tcpAccept = 0;
    int tcpRead = 10000;
};

extern SocketTimeouts socketTimeouts;
