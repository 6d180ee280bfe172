/*
 * Runs an HTTP server on the loopback address, on one thread of its own, that answers each request
 * with one prebuilt WAV response. The constructor binds to a port the system picks and then starts
 * serve; serve takes clients from nextAsking, which polls accept and readRequest in 100 ms steps.
 * Between steps each loop checks released_ under mutex_, so the destructor's setting of released_
 * and notify ends any wait within about 100 ms or one trickle. served_ and stallOver_ are read by
 * the test thread under the same mutex.
 */
#include "web_sound_server.h"

#include "byte_writer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Spacing of the zero bytes sent during a stall, and the stall's upper bound; 60000 / 500 gives
// 120 rounds at most.
constexpr int trickleMilliseconds = 500;
constexpr int guardMilliseconds = 60 * 1000;
// Length that a stalling response's WAV header claims, far beyond the frames actually sent.
constexpr uint32_t promisedSeconds = 60;

void putText(std::vector<uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text));
}

// The response's header, then the WAV: its header, promising `dataBytes`, and the
// sound's frames.
std::vector<uint8_t> responseOf(const TestSound& sound, uint32_t dataBytes) {
    std::vector<uint8_t> out;
    putText(out, "HTTP/1.0 200 OK\r\nContent-Type: audio/wav\r\n\r\n");
    // The size field is `dataBytes`, which may exceed the bytes of the frames that follow.
    const std::vector<uint8_t> header = wavHeader(1, sound.channels, sound.rate, 2, dataBytes);
    out.insert(out.end(), header.begin(), header.end());
    // The cast keeps the bit pattern of negative samples.
    for (int16_t sample : sound.samples) put16(out, static_cast<uint16_t>(sample));
    return out;
}

bool sendAll(int socket, const std::vector<uint8_t>& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the test process.
        const ssize_t now = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // A partial send continues from where it stopped; zero or an error gives up.
        if (now <= 0) return false;
        sent += static_cast<size_t>(now);
    }
    return true;
}

// The client closed its end: its socket reads as ended.
bool clientLeft(int socket) {
    char byte;
    const ssize_t got = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // A peek of 0 bytes is an orderly close, and an error other than would-block is a broken
    // connection; a waiting byte or EAGAIN means the client is still there.
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace

WebSoundServer::WebSoundServer(const TestSound& sound, Ending ending)
    : sound_(sound), ending_(ending), listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed address, so bind picks a free one and getsockname reads it
    // back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot listen on the loopback address");
    port_ = ntohs(address.sin_port);
    // Started last, once port_ and the listener are set, since serve uses them.
    thread_ = std::thread([this] { serve(); });
}

WebSoundServer::~WebSoundServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
    // Joined before the listener closes, so the thread is no longer polling it.
    thread_.join();
    close(listener_);
}

std::string WebSoundServer::address() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/sound.wav";
}

int WebSoundServer::served() {
    std::lock_guard<std::mutex> lock(mutex_);
    return served_;
}

bool WebSoundServer::stalling() {
    std::lock_guard<std::mutex> lock(mutex_);
    return served_ > 0 && !stallOver_;
}

bool WebSoundServer::releasedWithin(int milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate catches a release made before the wait began; with 0 ms this is a plain check.
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [this] { return released_; });
}

// Clients and their requests are polled for, so that the server ends once deleted
// whoever waits.
int WebSoundServer::nextAsking() {
    while (!releasedWithin(0)) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 100 ms poll lets a deletion be noticed between clients.
        if (poll(&waiting, 1, 100) <= 0) continue;
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        if (readRequest(client)) return client;
        close(client);
    }
    return -1;
}

// Up to the blank line that ends the request; false when the client leaves first or the
// server is deleted.
bool WebSoundServer::readRequest(int client) {
    std::string request;
    char bytes[512];
    // Reads until the blank line; the request's content is otherwise ignored.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (releasedWithin(0)) return false;
        pollfd waiting{client, POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0) continue;
        const ssize_t got = recv(client, bytes, sizeof bytes, 0);
        if (got <= 0) return false;
        request.append(bytes, static_cast<size_t>(got));
    }
    return true;
}

void WebSoundServer::serve() {
    const uint32_t frameBytes = 2 * static_cast<uint32_t>(sound_.channels);
    // Example: a mono sound at 44100 Hz stalling gives 2 * 44100 * 60 = 5,292,000 bytes promised;
    // whole, it is two bytes per sample.
    const uint32_t dataBytes =
        ending_ == Ending::Stalling
            ? frameBytes * static_cast<uint32_t>(sound_.rate) * promisedSeconds
            : static_cast<uint32_t>(sound_.samples.size() * 2);
    const std::vector<uint8_t> response = responseOf(sound_, dataBytes);
    for (int client = nextAsking(); client >= 0; client = nextAsking()) {
        const bool sent = sendAll(client, response);
        if (sent) {
            std::lock_guard<std::mutex> lock(mutex_);
            ++served_;
        }
        // A whole response is served to every client in turn.
        if (ending_ == Ending::Whole) {
            close(client);
            continue;
        }
        if (sent) stall(client);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set even when the send failed, so stalling() turns false; serve then returns, so a
            // stalling server answers one client only.
            stallOver_ = true;
        }
        close(client);
        return;
    }
}

void WebSoundServer::stall(int client) {
    const std::vector<uint8_t> zero(1, 0);
    for (int waited = 0; waited < guardMilliseconds; waited += trickleMilliseconds) {
        if (releasedWithin(trickleMilliseconds)) return;
        // The leave check comes before each zero byte, so a closed client ends the stall without a
        // failed write.
        if (clientLeft(client) || !sendAll(client, zero)) return;
    }
}
