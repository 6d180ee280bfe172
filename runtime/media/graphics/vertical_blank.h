#pragma once

#include <chrono>

// The display's vertical blank, kept by a clock: a refresh starts every 1/rate seconds
// and the beam runs down the display's lines across the refresh. No display here tells
// where its beam is.
class VerticalBlank {
public:
    // hertz > 0, lines > 0.
    VerticalBlank(int hertz, int lines);

    // Returns at the start of the next refresh (the start of a vertical blank).
    void wait() const;
    // The line the beam is on: 0 to lines - 1.
    int scanLine() const;

private:
    std::chrono::steady_clock::duration sincePeriodStart() const;

    std::chrono::steady_clock::duration period_;
    int lines_;
};
