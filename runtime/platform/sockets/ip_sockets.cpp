/*
 * Wraps POSIX IPv4 sockets. Helpers convert between host-order Ipv4Address and sockaddr_in and map
 * errno outcomes onto socketFailed and socketWouldWait. Every wait goes through waitFor, which
 * polls the socket together with the termination descriptor. Connecting runs non-blocking under
 * that bounded wait and then restores blocking mode. Receives and stream sends pass MSG_DONTWAIT,
 * so they never block whatever the socket's mode. Each descriptor is opened close-on-exec, and a
 * setup that fails closes it before returning noSocket.
 */
#include "platform/sockets/ip_sockets.h"

#include "platform/faults/termination_signals.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

sockaddr_in socketAddress(Ipv4Address address) {
    sockaddr_in record{};
    record.sin_family = AF_INET;
    record.sin_addr.s_addr = htonl(address.ip);
    record.sin_port = htons(static_cast<uint16_t>(address.port));
    return record;
}

Ipv4Address addressOf(const sockaddr_in& record) {
    return {ntohl(record.sin_addr.s_addr), ntohs(record.sin_port)};
}

// INADDR_ANY is 0, so the byte-order conversion in socketAddress leaves it unchanged.
bool bindToEveryAddress(int socket, int port) {
    const sockaddr_in record = socketAddress({INADDR_ANY, port});
    return bind(socket, reinterpret_cast<const sockaddr*>(&record), sizeof record) == 0;
}

// Lets each opener put its whole setup into one expression, with the descriptor closed on any
// failure.
int closedOnFailure(int socket, bool succeeded) {
    if (succeeded) return socket;
    close(socket);
    return noSocket;
}

// Monotonic time, so changes to the wall clock neither stretch nor shorten a wait; 2 s and
// 500000000 ns give 2500.
long long monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// A signal that interrupts the wait does not end it early: the wait goes on for the rest
// of its time. A termination signal ends it as timed out, whether it came during the wait
// or before it.
SocketWait waitFor(int socket, short events, int milliseconds) {
    // The deadline is fixed once so that a restart only waits for the time left: a 1000 ms wait
    // interrupted after 300 ms resumes with 700.
    const long long deadline = monotonicMilliseconds() + milliseconds;
    pollfd entries[] = {{socket, events, 0}, {terminationDescriptor(), POLLIN, 0}};
    const pollfd& entry = entries[0];
    for (;;) {
        const int ready = poll(entries, 2, milliseconds);
        // POLLNVAL means the descriptor is not open; POLLERR and POLLHUP count as Ready and are
        // left for the next transfer to report.
        if (ready > 0 && entry.revents)
            return entry.revents & POLLNVAL ? SocketWait::Failed : SocketWait::Ready;
        // Either poll timed out, or only the termination descriptor became readable.
        if (ready >= 0) return SocketWait::TimedOut;
        if (errno != EINTR) return SocketWait::Failed;
        const long long left = deadline - monotonicMilliseconds();
        // Clamped at 0, so a retry after the deadline only polls.
        milliseconds = left > 0 ? static_cast<int>(left) : 0;
    }
}

// A connection that a non-blocking connect started has been made within the time.
bool connectionMade(int socket, int milliseconds) {
    // When the socket turns writable, SO_ERROR holds the connect's outcome; a refused connection
    // is writable with an error set.
    if (waitFor(socket, POLLOUT, milliseconds) != SocketWait::Ready) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// Connected sockets block as accepted ones do; their transfers never wait either way.
bool makeBlocking(int socket) {
    const int flags = fcntl(socket, F_GETFL);
    return flags >= 0 && fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Emulators refuse a null buffer even for no bytes, so an empty transfer gets one.
char emptyBuffer[1];
char* nonNull(char* buffer) { return buffer ? buffer : emptyBuffer; }
const char* nonNull(const char* buffer) { return buffer ? buffer : emptyBuffer; }

// EINTR is reported as would-wait so the caller simply tries again.
int transferResult(ssize_t result) {
    if (result >= 0) return static_cast<int>(result);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? socketWouldWait
                                                                     : socketFailed;
}

} // namespace

int openDatagramSocket(int port) {
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return noSocket;
    return closedOnFailure(socket, bindToEveryAddress(socket, port));
}

int openListeningSocket(int port, int backlog) {
    // Non-blocking, so that a connection reset between the wait and the accept cannot
    // leave the accept waiting.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return noSocket;
    const int reuse = 1;
    // Lets the bind succeed while old connections on the port still linger in TIME_WAIT.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    return closedOnFailure(socket,
                           bindToEveryAddress(socket, port) && listen(socket, backlog) == 0);
}

int openConnectedSocket(Ipv4Address server, int localPort, int milliseconds) {
    // Non-blocking while it connects, so that the wait has a bound of its own.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return noSocket;
    if (localPort != 0 && !bindToEveryAddress(socket, localPort))
        return closedOnFailure(socket, false);
    const sockaddr_in record = socketAddress(server);
    const bool connected =
        connect(socket, reinterpret_cast<const sockaddr*>(&record), sizeof record) == 0 ||
        ((errno == EINPROGRESS || errno == EINTR) && connectionMade(socket, milliseconds));
    return closedOnFailure(socket, connected && makeBlocking(socket));
}

int acceptConnection(int listener) {
    // The listener is non-blocking, so this never waits; the accepted socket is blocking.
    const int socket = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket >= 0) return socket;
    switch (errno) {
    case EAGAIN:
    case ECONNABORTED:
    case EINTR:
    // An aborted or failed handshake only ends that one connection, so the listener stays usable.
    case EPROTO: return socketWouldWait;
    default: return socketFailed;
    }
}

void closeSocket(int socket) {
    // With l_onoff 0, close returns at once and the system still sends any queued bytes.
    const linger off{0, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    close(socket);
}

SocketWait waitReadable(int socket, int milliseconds) {
    return waitFor(socket, POLLIN, milliseconds);
}

SocketWait waitWritable(int socket, int milliseconds) {
    return waitFor(socket, POLLOUT, milliseconds);
}

int pendingBytes(int socket) {
    int count = 0;
    return ioctl(socket, FIONREAD, &count) == 0 ? count : -1;
}

int receiveNow(int socket, char* buffer, int count) {
    return transferResult(recv(socket, buffer, count, MSG_DONTWAIT));
}

int sendNow(int socket, const char* bytes, int count) {
    return transferResult(send(socket, bytes, count, MSG_DONTWAIT | MSG_NOSIGNAL));
}

int receiveDatagram(int socket, char* buffer, int size, Ipv4Address& sender) {
    sockaddr_in record{};
    socklen_t length = sizeof record;
    // With a null buffer, nonNull supplies a real pointer, so a zero-size receive still works.
    const ssize_t result = recvfrom(socket, nonNull(buffer), size, MSG_DONTWAIT,
                                    reinterpret_cast<sockaddr*>(&record), &length);
    // Sender is written only when a datagram was actually received.
    if (result >= 0) sender = addressOf(record);
    return transferResult(result);
}

int sendDatagram(int socket, const char* bytes, int size, Ipv4Address destination) {
    const sockaddr_in record = socketAddress(destination);
    ssize_t result;
    // This socket blocks and sendto gets no MSG_DONTWAIT, so only interruptions are retried here;
    // no result ever becomes socketWouldWait.
    do {
        result = sendto(socket, nonNull(bytes), size, MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&record), sizeof record);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? socketFailed : static_cast<int>(result);
}

bool localAddress(int socket, Ipv4Address& address) {
    sockaddr_in record{};
    socklen_t length = sizeof record;
    // On failure the address is left as it was.
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&record), &length) != 0) return false;
    address = addressOf(record);
    return true;
}

bool peerAddress(int socket, Ipv4Address& address) {
    sockaddr_in record{};
    socklen_t length = sizeof record;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&record), &length) != 0) return false;
    address = addressOf(record);
    return true;
}
