#pragma once

// The sound kit's volume and pan levels from the program's fractions: truncated, so
// that a volume of 0.5 is 127 and pans of -1, 0 and 1 are 0, 127 and 255. Values
// outside the levels (and NaN) end at the nearest level.

inline int levelOf(float scaled) {
    if (!(scaled > 0)) return 0;
    return scaled < 255 ? static_cast<int>(scaled) : 255;
}

// 0 silent to 1 full.
inline int volumeLevel(float volume) { return levelOf(volume * 255); }
// -1 left to 1 right.
inline int panLevel(float pan) { return levelOf((pan + 1) * 127.5f); }
