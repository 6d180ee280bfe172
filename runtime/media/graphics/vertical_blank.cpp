#include "media/graphics/vertical_blank.h"

#include <thread>

using std::chrono::steady_clock;

VerticalBlank::VerticalBlank(int hertz, int lines)
    : period_(std::chrono::duration_cast<steady_clock::duration>(std::chrono::seconds(1)) / hertz),
      lines_(lines) {}

// Refreshes are counted from the clock's epoch, so that every object of a process sees
// the same display.
steady_clock::duration VerticalBlank::sincePeriodStart() const {
    return steady_clock::now().time_since_epoch() % period_;
}

void VerticalBlank::wait() const {
    std::this_thread::sleep_until(steady_clock::now() + (period_ - sincePeriodStart()));
}

int VerticalBlank::scanLine() const {
    const auto into = sincePeriodStart();
    const int line = static_cast<int>(into * lines_ / period_);
    return line < lines_ ? line : lines_ - 1;
}
