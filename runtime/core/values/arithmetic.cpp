#include "core/values/arithmetic.h"

#include "core/boundary/ex.h"

#include <cmath>
#include <cstdint>

// Two's complement throughout: the most negative int is its own absolute value.
int ebAbs(int value) {
    return value < 0 ? static_cast<int>(0u - static_cast<uint32_t>(value)) : value;
}

int ebSgn(int value) { return (value > 0) - (value < 0); }

int ebMod(int dividend, int divisor) {
    if (divisor == 0) raiseRuntimeError("Integer divide by zero");
    // The processor faults on the one quotient that overflows; its remainder is 0.
    if (divisor == -1) return 0;
    return dividend % divisor;
}

float ebFAbs(float value) { return std::fabs(value); }

float ebFSgn(float value) { return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f; }

float ebFMod(float dividend, float divisor) {
    return static_cast<float>(std::fmod(double(dividend), double(divisor)));
}

float ebFPow(float base, float exponent) {
    return static_cast<float>(std::pow(double(base), double(exponent)));
}
