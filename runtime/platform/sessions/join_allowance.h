#pragma once

#include <chrono>
#include <cstdint>
#include <map>

// How fast a host completes the joins that come from one IPv4 address: as many as the
// burst at once, then one each interval. Every completed join uses a peer id for good, so
// this is what keeps one client that joins and leaves without end from using them all.
class JoinAllowance {
public:
    using Clock = std::chrono::steady_clock;

    JoinAllowance(uint32_t burst, Clock::duration interval);

    // Takes a join for the address when it has one now; false when it must wait.
    bool take(uint32_t address, Clock::time_point now);

private:
    uint32_t burst_;
    Clock::duration interval_;
    // Per address, the moment from which it has its whole burst again; an address whose
    // moment has passed is not kept.
    std::map<uint32_t, Clock::time_point> whole_;
};
