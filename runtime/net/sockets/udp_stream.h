#pragma once

#include "core/files/stream.h"
#include "platform/sockets/ip_sockets.h"

#include <vector>

// A bound UDP socket that sends and receives whole datagrams. The stream writes compose
// the next datagram, which send() sends whole; recv() makes the next datagram arrived
// the one that the stream reads take apart. After a failure (a failed wait or a short
// send) the stream stays failed: it reads, writes and receives nothing and its eof is -1.
class UDPStream final : public Stream {
public:
    // Takes over the bound socket.
    UDPStream(int socket, Ipv4Address local);
    ~UDPStream() override;

    int read(char* buffer, int count) override;
    int write(const char* buffer, int count) override;
    int avail() override;
    // 1 when the datagram has been read to its end (also before any arrived).
    int eof() override;
    // A datagram holds all it will ever deliver.
    long long bytesRemaining() override { return avail(); }

    // Waits up to the UDP receive time-out for a datagram; its sender's IP, or 0 when
    // none came (the datagram before stays readable where reading stopped).
    int recv();
    // Sends what was written since the last send as one datagram; port 0 sends to the
    // stream's own port. The composed bytes stay when the send fails.
    void send(uint32_t ip, int port);

    Ipv4Address localAddress() const { return local_; }
    // The last datagram's sender; the stream's own address until one arrives.
    Ipv4Address senderAddress() const { return sender_; }

private:
    int socket_;
    // The datagram that the reads take apart is the first inSize_ bytes of in_. A
    // datagram is received into arriving_, as large as any datagram, and the two then
    // change places, so both become that large.
    std::vector<char> in_;
    std::vector<char> arriving_;
    // The datagram being composed is the first outSize_ bytes of out_, which only grows.
    std::vector<char> out_;
    int outSize_ = 0;
    Ipv4Address local_;
    Ipv4Address sender_;
    int inSize_ = 0;
    int readPosition_ = 0;
    int error_ = 0;
};
