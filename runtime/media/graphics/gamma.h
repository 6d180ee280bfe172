#pragma once

#include "platform/display/gamma_ramp.h"

// Entry i of every channel is i x 257: the identity, in the ramp's units.
GammaRamp identityGammaRamp();

// Entry (index AND 255) of each channel := the level (0.0 to 255.0 for the ramp's full
// range) x 257, truncated toward zero, of which the low 16 bits are kept.
void setGammaEntries(GammaRamp& ramp, int red, int green, int blue, float destRed, float destGreen,
                     float destBlue);
// Entry (index AND 255) of each channel / 257.
void getGammaEntries(const GammaRamp& ramp, int red, int green, int blue, float* destRed,
                     float* destGreen, float* destBlue);
