/*
 * Tests the integer and float helper routines by calling them as stdcall functions through the
 * addresses registered under their link names, the way compiled code does. The fixture saves the
 * processor's floating-point control word, switches to the run's mode for the test and restores
 * the saved word afterwards. Results are therefore computed in the run's mode, and that mode does
 * not carry over into other tests. Modulo gives a remainder with the sign of the dividend, and
 * modulo by zero throws ebEx.
 */
#include "core/boundary/ex.h"
#include "core/values/arithmetic.h"
#include "program/fpu_mode.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

using IntUnary = int(__attribute__((stdcall)) *)(int);
using IntBinary = int(__attribute__((stdcall)) *)(int, int);
using FloatUnary = float(__attribute__((stdcall)) *)(float);
using FloatBinary = float(__attribute__((stdcall)) *)(float, float);

// The routines as compiled code calls them, with the processor in the run's
// floating-point mode.
class Arithmetic : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = fpuControlWord();
        setRunFpuMode();
    }
    void TearDown() override { setFpuControlWord(saved_); }

    // Looks up the address registered under linkName and casts it to the stdcall signature F. A
    // missing name is reported together with that name.
    template <typename F> static F routine(const char* linkName) {
        const void* address = routineAddress(linkName);
        EXPECT_NE(address, nullptr) << linkName;
        return reinterpret_cast<F>(const_cast<void*>(address));
    }

    uint16_t saved_ = 0;
};

TEST_F(Arithmetic, IntegerHelpers) {
    const IntBinary mod = routine<IntBinary>("__ebMod");
    const IntUnary sgn = routine<IntUnary>("__ebSgn");
    const IntUnary abs = routine<IntUnary>("__ebAbs");
    const struct {
        int a, b, remainder;
    } mods[] = {
        {-7, 3, -1}, {7, -3, 1},      {7, 3, 1},        {-7, -3, -1},     {0, 5, 0},
        {6, 3, 0},   {5, INT_MIN, 5}, {INT_MIN, 3, -2}, {INT_MIN, -1, 0}, {INT_MAX, -1, 0},
    };
    // The remainder takes the dividend's sign: -7 mod 3 is -1 and 7 mod -3 is 1. INT_MIN mod 3 is
    // -2, since INT_MIN = -715827882 * 3 - 2.
    for (const auto& c : mods) EXPECT_EQ(mod(c.a, c.b), c.remainder) << c.a << " mod " << c.b;

    const struct {
        int value, sign, magnitude;
    } signs[] = {
        {INT_MIN, -1, INT_MIN}, {-5, -1, 5}, {0, 0, 0}, {7, 1, 7}, {INT_MAX, 1, INT_MAX},
    };
    for (const auto& c : signs) {
        EXPECT_EQ(sgn(c.value), c.sign) << c.value;
        // The absolute value of INT_MIN stays INT_MIN, because its magnitude does not fit in an
        // int.
        EXPECT_EQ(abs(c.value), c.magnitude) << c.value;
    }
}

TEST_F(Arithmetic, ModuloByZeroIsARuntimeError) {
    std::string message;
    try {
        // ebMod is called directly here, and its ebEx carries the message in err.
        ebMod(1, 0);
    } catch (const ebEx& ex) {
        message = ex.err;
    }
    EXPECT_EQ(message, "Integer divide by zero");
}

TEST_F(Arithmetic, FloatHelpers) {
    const FloatUnary fabs = routine<FloatUnary>("__ebFAbs");
    const FloatUnary fsgn = routine<FloatUnary>("__ebFSgn");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(fabs(-2.5f), 2.5f);
    EXPECT_EQ(fabs(3.0f), 3.0f);
    // Abs clears the sign bit, so -0.0 becomes +0.0.
    EXPECT_FALSE(std::signbit(fabs(-0.0f)));
    const struct {
        float value, sign;
    } signs[] = {{-0.1f, -1.0f}, {0.0f, 0.0f}, {-0.0f, 0.0f}, {3.0f, 1.0f}, {nan, 0.0f}};
    // Sign gives 0 for both zeros and for NaN.
    for (const auto& c : signs) EXPECT_EQ(fsgn(c.value), c.sign) << c.value;
}

TEST_F(Arithmetic, FloatModuloAndPower) {
    const FloatBinary fmod = routine<FloatBinary>("__ebFMod");
    const FloatBinary fpow = routine<FloatBinary>("__ebFPow");
    const struct {
        float a, b, remainder;
    } mods[] = {{7.5f, 2.0f, 1.5f},
                {-7.5f, 2.0f, -1.5f},
                {7.0f, -3.0f, 1.0f},
                {1e10f, 3.0f, 1.0f},
                {0.75f, 0.25f, 0.0f}};
    // The float remainder keeps the dividend's sign, like the integer one. 1e10 is exact as a
    // float and equals 3 * 3333333333 + 1, so its remainder is exactly 1.
    for (const auto& c : mods) EXPECT_EQ(fmod(c.a, c.b), c.remainder) << c.a << " fmod " << c.b;
    // A zero divisor gives NaN here rather than an error.
    EXPECT_TRUE(std::isnan(fmod(1.0f, 0.0f)));

    const struct {
        float base, exponent, power;
    } powers[] = {{2.0f, 10.0f, 1024.0f}, {2.0f, -1.0f, 0.5f}, {9.0f, 0.5f, 3.0f},
                  {-2.0f, 3.0f, -8.0f},   {0.0f, 0.0f, 1.0f},  {10.0f, 3.0f, 1000.0f}};
    for (const auto& c : powers)
        EXPECT_EQ(fpow(c.base, c.exponent), c.power) << c.base << " ^ " << c.exponent;
    EXPECT_FLOAT_EQ(fpow(2.0f, 0.5f), 1.41421354f);
    EXPECT_FLOAT_EQ(fpow(10.0f, 38.0f), 1e38f);
    // 10^39 is above the largest float, about 3.4e38, so the result is infinite.
    EXPECT_TRUE(std::isinf(fpow(10.0f, 39.0f))) << "beyond the float range";
    // A negative base with a non-integer exponent has no real result, so the result is NaN.
    EXPECT_TRUE(std::isnan(fpow(-8.0f, 1.0f / 3.0f)));
}

} // namespace
