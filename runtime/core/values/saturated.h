#pragma once

#include <algorithm>
#include <climits>

// A position or a distance worked out in 64 bits, brought back into the language's
// integer: a result past either end stays at that end instead of wrapping round to the
// other.
inline int saturatedInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
