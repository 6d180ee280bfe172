#pragma once

#include <chrono>
#include <cstddef>

// Slow and lossy links between the ENet endpoints of this process, where the kernel has no
// way to make them. Every datagram that ENet sends goes through enet_socket_send, and the
// test executable that links this fixture defines that function itself (the library's
// own calls to it go through the dynamic linker, which finds the executable's first): a
// datagram is sent at once, later or never, as the conditions of its path say. Delayed
// datagrams are sent by a thread of the fixture when they are due, each on the socket it
// was given to; those of a socket that ENet closes first are dropped.

struct LinkConditions {
    double loss = 0;                     // the share of datagrams lost, from 0 to 1
    std::chrono::milliseconds delay{0};  // how much later each one goes
    std::chrono::milliseconds jitter{0}; // and up to this much earlier or later, at random
};

// The conditions for the length of one test: every path is clear again at its end
// (datagrams already held back still go when they are due).
class LossyLinks {
public:
    LossyLinks();
    ~LossyLinks();
    LossyLinks(const LossyLinks&) = delete;
    LossyLinks& operator=(const LossyLinks&) = delete;

    // For every datagram whose path has no conditions of its own.
    void everywhere(const LinkConditions& conditions);
    // For datagrams from the socket bound to the one UDP port to the other; 0 stands for
    // any port. A path named by both ports comes before one named by one of them.
    void path(int fromPort, int toPort, const LinkConditions& conditions);
    // For datagrams between the two ports, both ways.
    void between(int port, int otherPort, const LinkConditions& conditions);
    // Every path clear again.
    void clear();

    // How many datagrams of this process the fixture has seen: none means that ENet's
    // sends do not pass through it, and no condition holds.
    static size_t datagramsSeen();
};
