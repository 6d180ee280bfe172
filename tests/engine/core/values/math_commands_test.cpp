/*
 * Tests the math commands by calling their registered routines by name through call<>, with
 * trigonometry in degrees, roots, rounding, exponentials and a seeded random generator whose state
 * RndSeed reads. The random tests share the generator's state, so each seeds it first.
 * EveryRunStartsFromTheSameState works inside runAsProgram to see the state a program starts with.
 * The last test checks the signatures math_register records and their order.
 */
#include "command_calls.h"
#include "core/values/math_commands.h"
#include "registered_signatures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Shorthands for calling a float command by name with one or two float arguments.
float f(const char* command, float value) { return call<float>(command, value); }
float f(const char* command, float a, float b) { return call<float>(command, a, b); }

TEST(MathCommands, TrigonometryInDegrees) {
    struct TrigCase {
        const char* what;
        float result;
        float expected;
    };
    const TrigCase cases[] = {
        {"Sin 90", f("Sin", 90.0f), 1.0f},
        {"Sin 30", f("Sin", 30.0f), 0.5f},
        {"Cos 180", f("Cos", 180.0f), -1.0f},
        {"Cos 0", f("Cos", 0.0f), 1.0f},
        {"Tan 45", f("Tan", 45.0f), 1.0f},
        {"ASin 1", f("ASin", 1.0f), 90.0f},
        {"ACos -1", f("ACos", -1.0f), 180.0f},
        {"ATan 1", f("ATan", 1.0f), 45.0f},
        {"ATan -1e30", f("ATan", -1e30f), -90.0f},
        {"ATan2 1 -1", f("ATan2", 1.0f, -1.0f), 135.0f},
        {"ATan2 -1 -1", f("ATan2", -1.0f, -1.0f), -135.0f},
        {"ATan2 0 -1", f("ATan2", 0.0f, -1.0f), 180.0f},
    };
    // The absolute tolerance is 1e-5 scaled by 180, about 0.0018, because results pass through
    // single-precision degree factors.
    for (const TrigCase& c : cases) EXPECT_NEAR(c.result, c.expected, 1e-5f * 180) << c.what;
}

TEST(MathCommands, TheDegreeFactorsAreTheNearestSingles) {
    // Sin of 180 is the sine of the single nearest pi, not 0.
    EXPECT_FLOAT_EQ(f("Sin", 180.0f), std::sin(3.14159274f));
    // The factor is not exactly pi/180, so the result is tiny but not zero.
    EXPECT_NE(f("Sin", 180.0f), 0.0f);
    // 57.29578f is the single nearest 180/pi, used for the radians-to-degrees direction.
    EXPECT_FLOAT_EQ(f("ASin", 0.5f), std::asin(0.5f) * 57.29578f);
}

TEST(MathCommands, RootsRoundingExponentials) {
    struct ValueCase {
        const char* what;
        float result;
        float expected;
    };
    const ValueCase cases[] = {
        {"Sqr 16", f("Sqr", 16.0f), 4.0f},         {"Sqr 2", f("Sqr", 2.0f), 1.41421354f},
        {"Floor -1.5", f("Floor", -1.5f), -2.0f},  {"Floor 1.5", f("Floor", 1.5f), 1.0f},
        {"Ceil -1.5", f("Ceil", -1.5f), -1.0f},    {"Ceil 1.2", f("Ceil", 1.2f), 2.0f},
        {"Exp 0", f("Exp", 0.0f), 1.0f},           {"Exp 1", f("Exp", 1.0f), 2.71828175f},
        {"Log 1", f("Log", 1.0f), 0.0f},           {"Log e", f("Log", 2.71828175f), 1.0f},
        {"Log10 1000", f("Log10", 1000.0f), 3.0f},
    };
    for (const ValueCase& c : cases) EXPECT_FLOAT_EQ(c.result, c.expected) << c.what;
}

// Nothing is raised for input out of the domain: the results are NaN, and Log of 0 is negative
// infinity, as the C library gives.
TEST(MathCommands, DomainErrorsFollowTheFloatingPointUnit) {
    EXPECT_TRUE(std::isnan(f("Sqr", -1.0f)));
    EXPECT_TRUE(std::isnan(f("Log", -1.0f)));
    EXPECT_TRUE(std::isnan(f("ASin", 2.0f)));
    EXPECT_EQ(f("Log", 0.0f), -INFINITY);
}

// Rand takes an inclusive range, RndSeed reads the state and SeedRnd sets it.
int rand(int from, int to) { return call<int>("Rand", from, to); }
int state() { return call<int>("RndSeed"); }
void seed(int value) { call("SeedRnd", value); }

// One step takes state 1 to 48271, a multiply by 48271; the returned value comes from that new
// state.
TEST(RandomNumbers, SeedOneGivesTheKnownSequence) {
    seed(1);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(rand(1, 100), 74);
    EXPECT_EQ(state(), 48271);
    EXPECT_EQ(rand(1, 100), 35);
}

// The sign bit is dropped and a zero result becomes 1: INT_MIN+7 keeps 7, -1 keeps INT_MAX, and 0
// and INT_MIN both become 1.
TEST(RandomNumbers, SeedsAreKeptPositiveAndNonZero) {
    const std::pair<int, int> cases[] = {
        {0, 1}, {INT_MIN, 1}, {-1, INT_MAX}, {12345, 12345}, {INT_MIN + 7, 7}};
    for (const auto& [given, kept] : cases) {
        seed(given);
        EXPECT_EQ(state(), kept) << given;
    }
}

// Seed -1 is kept as 2^31-1, and one step takes it to 0, consistent with a reduction modulo
// 2^31-1. Zero times 48271 stays 0, and Rnd then gives (0 + 0.5) / 65536 = 2^-17 of the range.
TEST(RandomNumbers, TheLargestStateStepsToZeroAndStaysThere) {
    seed(-1);
    call<float>("Rnd", 0.0f, 1.0f);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(call<float>("Rnd", 0.0f, 1.0f), std::ldexp(1.0f, -17));
    EXPECT_EQ(state(), 0);
}

// Rand(6, 1) matches Rand(1, 6) from the same seed, so the bounds are put in order before use.
TEST(RandomNumbers, RangesInEitherOrderAndOfOneValue) {
    seed(99);
    std::vector<int> forwards, backwards;
    for (int i = 0; i < 20; ++i) forwards.push_back(rand(1, 6));
    seed(99);
    for (int i = 0; i < 20; ++i) backwards.push_back(rand(6, 1));
    EXPECT_EQ(forwards, backwards);
    for (int value : forwards) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 6);
    }

    seed(5);
    EXPECT_EQ(rand(5, 5), 5);
    EXPECT_NE(state(), 5) << "a range of one value still advances the generator";
}

TEST(RandomNumbers, UnitValueComesFromTheLowSixteenBits) {
    // After seed 1 the state is 48271: u = (48271 + 0.5) / 65536.
    seed(1);
    // Scaling u by 65536 gives back 48271.5, since the state is below 65536 and its low 16 bits
    // are the whole state.
    EXPECT_EQ(call<float>("Rnd", 0.0f, 65536.0f), 48271.5f);
    seed(1);
    EXPECT_EQ(call<float>("Rnd", 10.0f, 10.0f), 10.0f);
    EXPECT_EQ(call<float>("Rnd", 0.0f, 0.0f), 0.0f);
}

TEST(RandomNumbers, TheWholeIntegerRangeIsComputedIn64Bits) {
    // After seed 1, u * 2^32 = 48271.5 * 65536 = 3163521024: INT_MIN + 3163521024.
    seed(1);
    // Adding more than INT_MAX to INT_MIN would overflow 32 bits, which is why the sum is formed
    // in 64.
    EXPECT_EQ(rand(INT_MIN, INT_MAX), 1016037376);
    // u * 4000000001 = 2946258432.7, which single precision holds as 2946258432.
    seed(1);
    EXPECT_EQ(rand(-2000000000, 2000000000), 946258432);
}

// The statics let the capture-free lambda pass its results out. Seeding with 777 before the run
// has no effect, because the run resets the state to 4660. One Rand takes it to 4660*48271 =
// 224942860, still below 2^31-1.
TEST(RandomNumbers, EveryRunStartsFromTheSameState) {
    static int first, afterOneStep;
    seed(777);
    runAsProgram([] {
        first = state();
        rand(1, 2);
        afterOneStep = state();
    });
    EXPECT_EQ(first, 4660);
    EXPECT_EQ(afterOneStep, 4660 * 48271);
}

// The leading mark gives the result type, # for the float commands, % for Rand and RndSeed and
// none for SeedRnd. Each parameter carries its own mark, and =value gives a default.
TEST(MathModule, RegistersItsSeventeenCommandsInOrder) {
    const std::vector<std::string> expected = {
        "#Sin#degrees", "#Cos#degrees",   "#Tan#degrees",         "#ASin#float",
        "#ACos#float",  "#ATan#float",    "#ATan2#floata#floatb", "#Sqr#float",
        "#Floor#float", "#Ceil#float",    "#Exp#float",           "#Log#float",
        "#Log10#float", "#Rnd#from#to=0", "%Rand%from%to=1",      "SeedRnd%seed",
        "%RndSeed",
    };
    EXPECT_EQ(signaturesOf(math_register), expected);
}

} // namespace
