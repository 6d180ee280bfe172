#pragma once

// The arithmetic that compiled code calls instead of emitting it inline.

int ebAbs(int value);
int ebSgn(int value);
int ebMod(int dividend, int divisor);
float ebFAbs(float value);
float ebFSgn(float value);
float ebFMod(float dividend, float divisor);
float ebFPow(float base, float exponent);
