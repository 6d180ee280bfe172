/*
 * Intercepts ENet's socket send and socket destroy so that the datagrams of this process can be
 * lost, delayed or jittered per path. Every send reaches one Links instance, which passes the
 * datagram straight to the library's own function when no condition is set. Otherwise it looks up
 * the conditions by the sending socket's bound port and the destination port, then either drops
 * the datagram, sends it at once, or copies it into a queue ordered by due time. A thread sends
 * queued datagrams when they fall due, under the same mutex that guards the conditions, the queue
 * and the port cache. LossyLinks only forwards to that instance.
 */
#include "lossy_links.h"

#include <enet/enet.h>

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using SendFunction = int (*)(ENetSocket, const ENetAddress*, const ENetBuffer*, size_t);
using DestroyFunction = void (*)(ENetSocket);

// A datagram held back: its gathered buffers copied into one, kept with the socket and address it
// was given for.
struct Held {
    Clock::time_point due;
    uint64_t order; // datagrams due at the same moment go in the order they were given
    ENetSocket socket;
    ENetAddress to;
    std::vector<uint8_t> bytes;

    // std::greater turns the priority queue into a min-heap on this order: earliest due first, and
    // among equal due times the lower order number, so datagrams 4 and 5 both due at t go 4 then
    // 5.
    bool operator>(const Held& other) const {
        return due != other.due ? due > other.due : order > other.order;
    }
};

class Links {
public:
    // The functions are looked up past this executable's own definitions, so they reach ENet's.
    // sender_ is declared last, so the thread starts only after the mutex, condition and queue it
    // uses exist.
    Links()
        : send_(reinterpret_cast<SendFunction>(dlsym(RTLD_NEXT, "enet_socket_send"))),
          destroy_(reinterpret_cast<DestroyFunction>(dlsym(RTLD_NEXT, "enet_socket_destroy"))),
          sender_(&Links::sendWhenDue, this) {}

    // stopping_ is set under the lock so the sender sees it when it wakes; datagrams not yet due
    // are discarded with the queue.
    ~Links() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        due_.notify_all();
        sender_.join();
    }

    // Datagrams already held are kept and still go when due.
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        everywhere_ = LinkConditions{};
        paths_.clear();
    }

    void everywhere(const LinkConditions& conditions) {
        std::lock_guard<std::mutex> lock(mutex_);
        everywhere_ = conditions;
    }

    // Setting the same pair of ports again replaces its conditions; conditionsOf treats 0 as any
    // port.
    void path(int fromPort, int toPort, const LinkConditions& conditions) {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_[{fromPort, toPort}] = conditions;
    }

    size_t seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

    // Lost and held datagrams report their full length, as if they had gone out.
    int send(ENetSocket socket, const ENetAddress* to, const ENetBuffer* buffers, size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++seen_;
        // With no conditions anywhere, the real send runs outside the lock, so the sender thread
        // is not held up by it.
        if (paths_.empty() && isClear(everywhere_)) {
            lock.unlock();
            return send_(socket, to, buffers, count);
        }
        const LinkConditions conditions = conditionsOf(socket, *to);
        size_t size = 0;
        for (size_t i = 0; i < count; ++i) size += buffers[i].dataLength;
        if (std::bernoulli_distribution(conditions.loss)(random_)) return static_cast<int>(size);
        // A delay of 10 ms and a jitter of 20 ms that draws -15 comes to -5 ms; at zero or less
        // the datagram goes at once.
        const auto late = conditions.delay + drawJitter(conditions.jitter);
        if (late <= std::chrono::milliseconds(0)) {
            lock.unlock();
            return send_(socket, to, buffers, count);
        }
        Held held{Clock::now() + late, order_++, socket, *to, {}};
        for (size_t i = 0; i < count; ++i) {
            const auto* data = static_cast<const uint8_t*>(buffers[i].data);
            held.bytes.insert(held.bytes.end(), data, data + buffers[i].dataLength);
        }
        held_.push(std::move(held));
        // Wakes the sender, which may be sleeping until a later datagram than this one.
        due_.notify_all();
        return static_cast<int>(size);
    }

    // Rebuilds the heap without this socket's datagrams and forgets its port, so a socket later
    // given the same number neither sends them nor takes that port. The real close runs after the
    // lock is released.
    void destroy(ENetSocket socket) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::priority_queue<Held, std::vector<Held>, std::greater<Held>> kept;
            for (; !held_.empty(); held_.pop())
                if (held_.top().socket != socket) kept.push(held_.top());
            held_ = std::move(kept);
            ports_.erase(socket);
        }
        destroy_(socket);
    }

private:
    static bool isClear(const LinkConditions& conditions) {
        return conditions.loss <= 0 && conditions.delay.count() == 0 &&
               conditions.jitter.count() == 0;
    }

    // A uniform whole number of milliseconds from -jitter to +jitter; a jitter of 0 gives 0.
    std::chrono::milliseconds drawJitter(std::chrono::milliseconds jitter) {
        if (jitter.count() <= 0) return jitter;
        std::uniform_int_distribution<long> draw(-jitter.count(), jitter.count());
        return std::chrono::milliseconds(draw(random_));
    }

    // The socket's own port, asked once while it lives.
    int portOf(ENetSocket socket) {
        const auto known = ports_.find(socket);
        if (known != ports_.end()) return known->second;
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        // A failed getsockname is cached as port 0.
        const int port = getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length) == 0
                             ? ntohs(bound.sin_port)
                             : 0;
        ports_[socket] = port;
        return port;
    }

    LinkConditions conditionsOf(ENetSocket socket, const ENetAddress& to) {
        const int from = portOf(socket);
        // The exact pair first, then any destination, then any source. With (5000, 6000) and (0,
        // 6000) set, 5000 to 6000 takes the first, 5001 to 6000 the second, and anything else
        // falls back to everywhere_.
        const std::pair<int, int> named[] = {{from, to.port}, {from, 0}, {0, to.port}};
        for (const auto& path : named) {
            const auto found = paths_.find(path);
            if (found != paths_.end()) return found->second;
        }
        return everywhere_;
    }

    // Sends under the lock, so that a socket cannot be closed (and its number given to
    // another) between taking a datagram and sending it.
    void sendWhenDue() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (held_.empty()) {
                due_.wait(lock);
                continue;
            }
            if (Clock::now() < held_.top().due) {
                // It waits only until the earliest due time, and checks again on waking, since a
                // new, earlier datagram or a stop may have woken it.
                due_.wait_until(lock, held_.top().due);
                continue;
            }
            // Copied before the pop. The result of the real send is ignored.
            const Held held = held_.top();
            held_.pop();
            ENetBuffer buffer;
            buffer.data = const_cast<uint8_t*>(held.bytes.data());
            buffer.dataLength = held.bytes.size();
            send_(held.socket, &held.to, &buffer, 1);
        }
    }

    const SendFunction send_;
    const DestroyFunction destroy_;
    std::mutex mutex_;
    std::condition_variable due_;
    bool stopping_ = false;
    size_t seen_ = 0;
    uint64_t order_ = 0;
    LinkConditions everywhere_;
    std::map<std::pair<int, int>, LinkConditions> paths_;
    std::map<ENetSocket, int> ports_;
    std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held_;
    std::mt19937 random_{0x5E55};
    std::thread sender_;
};

// Built on the first send or on the first LossyLinks, whichever comes first; its sender thread
// starts then.
Links& links() {
    static Links instance;
    return instance;
}

} // namespace

// With C linkage in the executable, the dynamic linker binds ENet's own calls here rather than to
// the library.
extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address,
                                const ENetBuffer* buffers, size_t count) {
    return links().send(socket, address, buffers, count);
}

extern "C" void enet_socket_destroy(ENetSocket socket) { links().destroy(socket); }

LossyLinks::LossyLinks() { links().clear(); }

LossyLinks::~LossyLinks() { links().clear(); }

void LossyLinks::everywhere(const LinkConditions& conditions) { links().everywhere(conditions); }

void LossyLinks::path(int fromPort, int toPort, const LinkConditions& conditions) {
    links().path(fromPort, toPort, conditions);
}

void LossyLinks::between(int port, int otherPort, const LinkConditions& conditions) {
    path(port, otherPort, conditions);
    path(otherPort, port, conditions);
}

void LossyLinks::clear() { links().clear(); }

size_t LossyLinks::datagramsSeen() { return links().seen(); }
