#pragma once

#include <cstdint>

// A float sample of -1 to 1 as a 16-bit one, for every decoder of float sources alike. A
// float source may hold louder samples, which clip with their sign (infinities too), and
// NaNs, which are silence.
int16_t sampleFromFloat(float value);
