#include "net/sockets/udp_stream.h"

#include "net/sockets/socket_timeouts.h"
#include "net/sockets/wait_deadline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// An IPv4 datagram carries at most 65,507 bytes.
constexpr int largestDatagram = 65536;

// Copies count bytes, from one to two words' worth, as two word moves that overlap in
// the middle.
template <typename Word> void copyAsTwoWords(char* to, const char* from, int count) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
}

// Datagrams are mostly composed and taken apart a few bytes at a time. Copies of up to 16
// bytes are made here: a call into the C library costs an emulated engine three indirect
// jumps (the call, the library's own set-up and the return), several times the copy;
// the copy is inlined into the stream's read and write for the same reason.
[[gnu::always_inline]] inline void copyBytes(char* to, const char* from, int count) {
    if (count > 16) {
        std::memcpy(to, from, count);
    } else if (count >= 8) {
        copyAsTwoWords<uint64_t>(to, from, count);
    } else if (count >= 4) {
        copyAsTwoWords<uint32_t>(to, from, count);
    } else {
        for (int i = 0; i < count; ++i) to[i] = from[i];
    }
}

} // namespace

UDPStream::UDPStream(int socket, Ipv4Address local)
    : socket_(socket), local_(local), sender_(local) {}

UDPStream::~UDPStream() { closeSocket(socket_); }

int UDPStream::read(char* buffer, int count) {
    if (error_ || count <= 0) return 0;
    const int taken = std::min(count, inSize_ - readPosition_);
    if (taken > 0) copyBytes(buffer, in_.data() + readPosition_, taken);
    readPosition_ += taken;
    return taken;
}

int UDPStream::write(const char* buffer, int count) {
    if (error_ || count <= 0) return 0;
    const size_t needed = static_cast<size_t>(outSize_) + count;
    if (needed > out_.size()) out_.resize(std::max(needed, 2 * out_.size()));
    copyBytes(out_.data() + outSize_, buffer, count);
    outSize_ = static_cast<int>(needed);
    return count;
}

int UDPStream::avail() { return error_ ? 0 : inSize_ - readPosition_; }

int UDPStream::eof() {
    if (error_) return error_;
    return readPosition_ == inSize_ ? 1 : 0;
}

int UDPStream::recv() {
    if (error_) return 0;
    WaitDeadline deadline(socketTimeouts.udpReceive);
    // Room for the largest datagram, so that one receive takes it whole without asking
    // its size first.
    arriving_.resize(largestDatagram);
    for (;;) {
        Ipv4Address sender;
        const int received = receiveDatagram(socket_, arriving_.data(), largestDatagram, sender);
        if (received >= 0) {
            // The rooms change places rather than the datagram being copied.
            in_.swap(arriving_);
            inSize_ = received;
            readPosition_ = 0;
            sender_ = sender;
            return static_cast<int>(sender.ip);
        }
        // A receive that failed waits again for the rest of the time; one that failed
        // with no time left ends the receive, so that a socket that keeps failing cannot
        // hold the program.
        const int left = deadline.remaining();
        if (received == socketFailed && left == 0) return 0;
        switch (waitReadable(socket_, left)) {
        case SocketWait::TimedOut: return 0;
        case SocketWait::Failed: error_ = -1; return 0;
        case SocketWait::Ready: break;
        }
    }
}

void UDPStream::send(uint32_t ip, int port) {
    if (error_) return;
    const Ipv4Address destination{ip, port != 0 ? port : local_.port};
    if (sendDatagram(socket_, out_.data(), outSize_, destination) != outSize_) {
        error_ = -1;
        return;
    }
    outSize_ = 0;
}
