/*
 * Pulls rendered stereo samples from the loopback sound output and measures them: levelsOf gives
 * each side's root-mean-square level, and silent allows each sample a magnitude of at most 2.
 */
#include "loopback_listening.h"

#include "platform/sound/sound_output.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

std::vector<int16_t> listen(int frames) {
    // Two interleaved samples per frame, left then right.
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    if (!renderLoopbackSound(samples.data(), frames))
        throw std::logic_error("the sound output is not a loopback output");
    return samples;
}

// 2048 frames is twice the mixing part of 1024 frames that a fade can span.
void settle() { listen(2048); }

StereoLevels levelsOf(const std::vector<int16_t>& frames) {
    double left = 0, right = 0;
    // The bound `i + 1 < size` drops an odd trailing sample.
    for (size_t i = 0; i + 1 < frames.size(); i += 2) {
        left += double(frames[i]) * frames[i];
        right += double(frames[i + 1]) * frames[i + 1];
    }
    const double count = frames.size() / 2.0;
    return {std::sqrt(left / count), std::sqrt(right / count)};
}

bool silent(const std::vector<int16_t>& frames) {
    for (int16_t sample : frames)
        if (std::abs(sample) > 2) return false;
    return true;
}
