#include "media/graphics/gamma.h"

#include <cstdint>

namespace {

// The ramp's unit: 257 maps the level 255 onto the full 16 bits.
constexpr int gammaScale = 257;

uint16_t rampLevel(float level) {
    const float scaled = level * gammaScale;
    // Levels beyond any integer (and NaN) give what the processor's conversion gives:
    // its "integer indefinite" value, whose low 16 bits are 0.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
    return static_cast<uint16_t>(static_cast<int32_t>(scaled) & 0xFFFF);
}

float levelOf(uint16_t entry) { return static_cast<float>(entry) / gammaScale; }

} // namespace

GammaRamp identityGammaRamp() {
    GammaRamp ramp;
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * gammaScale);
    return ramp;
}

void setGammaEntries(GammaRamp& ramp, int red, int green, int blue, float destRed, float destGreen,
                     float destBlue) {
    ramp.red[red & 255] = rampLevel(destRed);
    ramp.green[green & 255] = rampLevel(destGreen);
    ramp.blue[blue & 255] = rampLevel(destBlue);
}

void getGammaEntries(const GammaRamp& ramp, int red, int green, int blue, float* destRed,
                     float* destGreen, float* destBlue) {
    *destRed = levelOf(ramp.red[red & 255]);
    *destGreen = levelOf(ramp.green[green & 255]);
    *destBlue = levelOf(ramp.blue[blue & 255]);
}
