#pragma once

#include <cstdint>
#include <vector>

// What the tests hear from the loopback output.

// The next `frames` stereo frames of the output (left, right, left, ...).
std::vector<int16_t> listen(int frames);

// Lets pass the fades with which the mixer follows a change of volume or the stop or
// pause of a channel (over one mixing part of up to 1024 frames).
void settle();

// Root-mean-square level of each side of stereo frames.
struct StereoLevels {
    double left = 0;
    double right = 0;
};
StereoLevels levelsOf(const std::vector<int16_t>& frames);

// Plain silence: no sample louder than the rounding of a mixer.
bool silent(const std::vector<int16_t>& frames);
