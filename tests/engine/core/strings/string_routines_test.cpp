/*
 * Tests the string routines that compiled code calls, which take ownership of their string
 * arguments. Compare and the number conversions release what they are given, concat returns its
 * first argument extended and releases the second, load gives a fresh copy, and store keeps the
 * pointer it gets and releases the old value. Each check pairs a result with activeStringCount to
 * confirm which strings are still alive.
 */
#include "core/strings/runtime_string.h"
#include "core/strings/string_routines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StringRoutines : public ::testing::Test {
protected:
    void SetUp() override { resetStringPool(); }
    void TearDown() override { releaseUsedStrings(); }

    // Each call allocates a new string, which the routine under test is expected to release.
    static RuntimeString* make(const std::string& text) { return new RuntimeString(text); }
};

TEST_F(StringRoutines, CompareOrdersBytesAsUnsignedThenByLength) {
    const struct {
        std::string a, b;
        int order;
    } cases[] = {
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"b", "abc", 1},
        {"", "", 0},
        {"same", "same", 0},
        {"", "a", -1},
        {"\xC8", "A", 1},
        {std::string("a\0b", 3), std::string("a\0c", 3), -1},
        {std::string("a\0", 2), "a", 1},
    };
    // Bytes compare as unsigned, so "\xC8" (200) sorts after "A" (65). A string that is a prefix
    // of another sorts first, and an embedded NUL is compared like any other byte.
    for (const auto& c : cases) {
        EXPECT_EQ(ebStrCompare(make(c.a), make(c.b)), c.order) << c.a << " : " << c.b;
        EXPECT_EQ(activeStringCount(), 0) << "both arguments are released";
    }
}

TEST_F(StringRoutines, LoadCopiesAndNeverYieldsNull) {
    RuntimeString* variable = nullptr;
    // Loading a null variable gives a new empty string rather than null, and that string is one of
    // the 3 counted below.
    RuntimeString* loaded = ebStrLoad(&variable);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, "");

    ebStrStore(&variable, ebStrConst("value"));
    RuntimeString* copy = ebStrLoad(&variable);
    EXPECT_NE(copy, variable);
    EXPECT_EQ(*copy, "value");
    // The 3 strings are the empty loaded string, the "value" held by variable and its copy.
    EXPECT_EQ(activeStringCount(), 3);

    // Storing replaces the "value" string held by variable and releases it, leaving only copy and
    // loaded alive.
    ebStrStore(&variable, copy);
    EXPECT_EQ(variable, copy) << "stored without copying";
    EXPECT_EQ(activeStringCount(), 2) << "the old string is released";
    ebStrRelease(loaded);
    // Releasing null leaves the count unchanged.
    ebStrRelease(nullptr);
    EXPECT_EQ(activeStringCount(), 1);
}

TEST_F(StringRoutines, ConcatReusesTheFirstAndReleasesTheSecond) {
    RuntimeString* a = make("Hello, ");
    RuntimeString* result = ebStrConcat(a, make(std::string("w\0rld", 5)));
    // The result is the same pointer as a, and the embedded NUL survives, so 5 bytes are appended,
    // not 1.
    EXPECT_EQ(result, a);
    EXPECT_EQ(*result, std::string("Hello, w\0rld", 12));
    EXPECT_EQ(activeStringCount(), 1);
}

TEST_F(StringRoutines, NumberConversionsConsumeTheirArgument) {
    // Conversion stops at the first character that is not part of the number, so "-12abc" gives
    // -12.
    EXPECT_EQ(ebStrToInt(make("-12abc")), -12);
    EXPECT_EQ(ebStrToFloat(make("0.1")), 0.1f) << "rounded to a float";
    EXPECT_EQ(activeStringCount(), 0);

    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    RuntimeString* fromInt = ebStrFromInt(-2147483647 - 1);
    RuntimeString* fromFloat = ebStrFromFloat(2.5f);
    EXPECT_EQ(*fromInt, "-2147483648");
    EXPECT_EQ(*fromFloat, "2.5");
    EXPECT_EQ(activeStringCount(), 2);
}

} // namespace
