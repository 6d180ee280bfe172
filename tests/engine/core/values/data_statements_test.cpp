/*
 * Tests the Data and Restore reader. ebRestore sets a cursor over an array of DataEntry records,
 * and ebReadInt, ebReadFloat and ebReadStr each read the current entry, converting its kind to the
 * type asked for. A dataEnd entry ends a run of data. Reading there, or on an entry of any other
 * kind, throws ebEx with a message, which errorOf captures. The fixture creates and destroys the
 * basic runtime around each test, and the last test checks truncateToInt on its own.
 */
#include "core/boundary/ex.h"
#include "core/strings/runtime_string.h"
#include "core/values/basic_commands.h"
#include "core/values/data_statements.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

DataEntry intEntry(int32_t value) {
    DataEntry e{intKind, {}};
    e.i = value;
    return e;
}

DataEntry floatEntry(float value) {
    DataEntry e{floatKind, {}};
    e.f = value;
    return e;
}

DataEntry textEntry(const char* value) {
    DataEntry e{cStringKind, {}};
    e.text = value;
    return e;
}

DataEntry kindEntry(int32_t kind) { return DataEntry{kind, {}}; }

// Returns the ebEx message, "(silent)" for an ebEx with no message, or an empty string when the
// read throws nothing; other exceptions pass through.
template <typename F> std::string errorOf(F read) {
    try {
        read();
    } catch (const ebEx& ex) {
        return ex.err ? ex.err : "(silent)";
    }
    return "";
}

// ebReadStr hands back a string the caller deletes; copying and deleting it here is what lets
// activeStringCount end at 0.
std::string readText() {
    RuntimeString* s = ebReadStr();
    const std::string text = *s;
    delete s;
    return text;
}

class DataStatements : public ::testing::Test {
protected:
    void SetUp() override { basic_create(); }
    void TearDown() override { basic_destroy(); }
};

TEST_F(DataStatements, ValuesConvertToTheTypeRead) {
    // Texts convert by their leading number: "12abc" reads as 12, "2.5x" as 2.5 and text with no
    // number as 0. 3e9 lies past int range, so it reads as INT_MIN, the same rule truncateToInt
    // follows below.
    DataEntry data[] = {intEntry(1),        floatEntry(3.7f),      floatEntry(-3.7f),
                        textEntry("12abc"), floatEntry(0.5f),      intEntry(-4),
                        textEntry("2.5x"),  textEntry("any text"), floatEntry(3e9f),
                        kindEntry(dataEnd)};
    struct Read {
        DataEntry* entry;
        int asInt;
        float asFloat;
        const char* asText;
    } cases[] = {
        {&data[0], 1, 1.0f, "1"},
        {&data[1], 3, 3.7f, "3.7"},
        {&data[2], -3, -3.7f, "-3.7"},
        {&data[3], 12, 12.0f, "12abc"},
        {&data[4], 0, 0.5f, "0.5"},
        {&data[5], -4, -4.0f, "-4"},
        {&data[6], 2, 2.5f, "2.5x"},
        {&data[7], 0, 0.0f, "any text"},
        {&data[8], INT_MIN, 3e9f, "3.e+009"},
    };
    for (const Read& c : cases) {
        SCOPED_TRACE(c.asText);
        // Every read advances the cursor, so the same entry is restored before each of the three
        // reads.
        ebRestore(c.entry);
        EXPECT_EQ(ebReadInt(), c.asInt);
        ebRestore(c.entry);
        EXPECT_EQ(ebReadFloat(), c.asFloat);
        ebRestore(c.entry);
        EXPECT_EQ(readText(), c.asText);
    }
    EXPECT_EQ(activeStringCount(), 0);
}

TEST_F(DataStatements, ReadingPastTheEndFailsUntilRestored) {
    DataEntry data[] = {intEntry(10), intEntry(20), kindEntry(dataEnd), intEntry(30),
                        kindEntry(dataEnd)};
    ebRestore(data);
    EXPECT_EQ(ebReadInt(), 10);
    EXPECT_EQ(ebReadInt(), 20);
    // After the second value the cursor sits on the dataEnd entry, and a failed read does not move
    // it.
    EXPECT_EQ(errorOf(ebReadInt), "Out of data");
    EXPECT_EQ(errorOf(ebReadFloat), "Out of data") << "the cursor stays on the end";
    EXPECT_EQ(errorOf(ebReadStr), "Out of data");
    // Restoring to an entry past the first dataEnd starts a second run of data there.
    ebRestore(&data[3]);
    EXPECT_EQ(ebReadInt(), 30);
    ebRestore(data);
    EXPECT_EQ(ebReadInt(), 10);
    ebRestore(nullptr);
    EXPECT_EQ(errorOf(ebReadInt), "Out of data") << "nothing restored";
}

TEST_F(DataStatements, OnlyIntegersFloatsAndTextsAreData) {
    for (int32_t kind : {int32_t(stringKind), int32_t(objectKind), int32_t(vectorKind), 99, -1}) {
        SCOPED_TRACE(kind);
        DataEntry data[] = {kindEntry(kind), intEntry(5), kindEntry(dataEnd)};
        ebRestore(data);
        // Any kind outside the three readable kinds, including numbers out of range, fails before
        // the int entry after it is reached.
        EXPECT_EQ(errorOf(ebReadInt), "Bad data type");
        EXPECT_EQ(errorOf(ebReadStr), "Bad data type") << "the cursor stays on the bad entry";
        EXPECT_EQ(errorOf(ebReadFloat), "Bad data type");
    }
}

TEST(TruncateToInt, TowardZeroAndOutOfRangeAsTheMostNegative) {
    const struct {
        double value;
        int result;
    } cases[] = {
        {3.99, 3},
        {-3.99, -3},
        {0.5, 0},
        {-0.5, 0},
        {2147483647.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {2147483648.0, INT_MIN},
        {-2147483649.0, INT_MIN},
        {NAN, INT_MIN},
        {INFINITY, INT_MIN},
    };
    // Values truncate toward zero; anything outside int range, NaN and infinity all give INT_MIN,
    // e.g. 2147483648.0, one past INT_MAX.
    for (const auto& c : cases) EXPECT_EQ(truncateToInt(c.value), c.result) << c.value;
}

} // namespace
