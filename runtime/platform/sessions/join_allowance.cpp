#include "platform/sessions/join_allowance.h"

#include <algorithm>

JoinAllowance::JoinAllowance(uint32_t burst, Clock::duration interval)
    : burst_(burst), interval_(interval) {}

// Each join moves the address's moment on by an interval; it may take one while that
// moment lies less than a whole burst of intervals ahead.
bool JoinAllowance::take(uint32_t address, Clock::time_point now) {
    for (auto entry = whole_.begin(); entry != whole_.end();)
        entry = entry->second <= now ? whole_.erase(entry) : std::next(entry);
    if (burst_ == 0) return false;
    const auto known = whole_.find(address);
    const Clock::time_point whole = known == whole_.end() ? now : known->second;
    if (whole - now > interval_ * (burst_ - 1)) return false;
    whole_[address] = std::max(whole, now) + interval_;
    return true;
}
