/*
 * Scales by 32768, clamps to the 16-bit range and rounds; NaN gives 0.
 */
#include "platform/sound/float_samples.h"

#include <algorithm>
#include <cmath>

int16_t sampleFromFloat(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
}
