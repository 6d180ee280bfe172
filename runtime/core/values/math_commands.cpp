#include "core/values/math_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The single-precision factors between degrees and radians.
constexpr float degreesToRadians = 0.017453292f;
constexpr float radiansToDegrees = 57.29578f;

constexpr int32_t firstState = 4660;

// The minimal standard generator (multiplier 48271, modulus 2^31 - 1), stepped with
// Schrage's method so that no product overflows 32 bits.
constexpr int32_t modulus = 2147483647;
constexpr int32_t multiplier = 48271;
constexpr int32_t schrageQuotient = 44488; // modulus / multiplier
constexpr int32_t schrageRemainder = 3399; // modulus % multiplier

int32_t state = firstState;

// Advances the generator; a unit value in (0, 1) from the low 16 bits of the new state.
float nextUnit() {
    state = multiplier * (state % schrageQuotient) - schrageRemainder * (state / schrageQuotient);
    if (state < 0) state += modulus;
    return ((state & 65535) + 0.5f) / 65536.0f;
}

float Sin(float degrees) { return std::sin(degrees * degreesToRadians); }
float Cos(float degrees) { return std::cos(degrees * degreesToRadians); }
float Tan(float degrees) { return std::tan(degrees * degreesToRadians); }
float ASin(float value) { return std::asin(value) * radiansToDegrees; }
float ACos(float value) { return std::acos(value) * radiansToDegrees; }
float ATan(float value) { return std::atan2(value, 1.0f) * radiansToDegrees; }
float ATan2(float y, float x) { return std::atan2(y, x) * radiansToDegrees; }
float Sqr(float value) { return std::sqrt(value); }
float Floor(float value) { return std::floor(value); }
float Ceil(float value) { return std::ceil(value); }
float Exp(float value) { return std::exp(value); }
float Log(float value) { return std::log(value); }
float Log10(float value) { return std::log10(value); }

float Rnd(float from, float to) { return from + nextUnit() * (to - from); }

int Rand(int from, int to) {
    const int64_t low = std::min(from, to);
    const int64_t high = std::max(from, to);
    // The span of the whole integer range needs 33 bits. The unit value has 17
    // significant bits, so the double product is exact and rounds once to single
    // precision, as the single-precision unit would round it.
    const int64_t span = high - low + 1;
    const float scaled = static_cast<float>(static_cast<double>(nextUnit()) * span);
    return static_cast<int>(low + static_cast<int64_t>(scaled));
}

void SeedRnd(int seed) {
    state = seed & 0x7FFFFFFF;
    if (state == 0) state = 1;
}

int RndSeed() { return state; }

// Registration order is part of the linking interface.
const Command commands[] = {
    {"#Sin#degrees", routine<Sin>},
    {"#Cos#degrees", routine<Cos>},
    {"#Tan#degrees", routine<Tan>},
    {"#ASin#float", routine<ASin>},
    {"#ACos#float", routine<ACos>},
    {"#ATan#float", routine<ATan>},
    {"#ATan2#floata#floatb", routine<ATan2>},
    {"#Sqr#float", routine<Sqr>},
    {"#Floor#float", routine<Floor>},
    {"#Ceil#float", routine<Ceil>},
    {"#Exp#float", routine<Exp>},
    {"#Log#float", routine<Log>},
    {"#Log10#float", routine<Log10>},
    {"#Rnd#from#to=0", routine<Rnd>},
    {"%Rand%from%to=1", routine<Rand>},
    {"SeedRnd%seed", routine<SeedRnd>},
    {"%RndSeed", routine<RndSeed>},
};

} // namespace

bool math_create() {
    state = firstState;
    return true;
}

void math_register(RegisterSymbol callback) { registerCommands(callback, commands); }
