#include "udp_stream.h"

#include "socket_timeouts.h"
#include "wait_deadline.h"

#include <algorithm>
#include <cstring>

UDPStream::UDPStream(int socket, Ipv4Address local)
    : socket_(socket), local_(local), sender_(local) {}

UDPStream::~UDPStream() { closeSocket(socket_); }

int UDPStream::read(char* buffer, int count) {
    if (error_ || count <= 0) return 0;
    const int taken = std::min(count, static_cast<int>(in_.size()) - readPosition_);
    if (taken > 0) std::memcpy(buffer, in_.data() + readPosition_, taken);
    readPosition_ += taken;
    return taken;
}

int UDPStream::write(const char* buffer, int count) {
    if (error_ || count <= 0) return 0;
    out_.insert(out_.end(), buffer, buffer + count);
    return count;
}

int UDPStream::avail() { return error_ ? 0 : static_cast<int>(in_.size()) - readPosition_; }

int UDPStream::eof() {
    if (error_) return error_;
    return readPosition_ == static_cast<int>(in_.size()) ? 1 : 0;
}

int UDPStream::recv() {
    if (error_) return 0;
    const WaitDeadline deadline(socketTimeouts.udpReceive);
    for (;;) {
        const SocketWait wait = waitReadable(socket_, deadline.remaining());
        if (wait == SocketWait::TimedOut) return 0;
        const int pending = wait == SocketWait::Ready ? pendingBytes(socket_) : -1;
        if (pending < 0) {
            error_ = -1;
            return 0;
        }
        arriving_.resize(pending);
        Ipv4Address sender;
        const int received = receiveDatagram(socket_, arriving_.data(), pending, sender);
        // A datagram that vanished or failed between the wait and the receive: wait
        // again for the rest of the time.
        if (received < 0) continue;
        arriving_.resize(received);
        in_.swap(arriving_);
        readPosition_ = 0;
        sender_ = sender;
        return static_cast<int>(sender.ip);
    }
}

void UDPStream::send(uint32_t ip, int port) {
    if (error_) return;
    const Ipv4Address destination{ip, port != 0 ? port : local_.port};
    const int size = static_cast<int>(out_.size());
    if (sendDatagram(socket_, out_.data(), size, destination) != size) {
        error_ = -1;
        return;
    }
    out_.clear();
}
