/*
 * Tests the counting and teardown of runtime strings. Each constructed RuntimeString raises
 * activeStringCount and each delete lowers it, while assignment leaves the count alone. The
 * fixture resets the pool before each test and releases leftover strings after it, so every count
 * starts at zero. The last test checks that strings created after a reset are still found by the
 * teardown, even when strings from before the reset are deleted in between.
 */
#include "core/strings/runtime_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test starts and ends like a run: a fresh pool, then the teardown.
class StringPool : public ::testing::Test {
protected:
    void SetUp() override { resetStringPool(); }
    void TearDown() override { releaseUsedStrings(); }
};

TEST_F(StringPool, EveryConstructionCountsAndAssignmentDoesNot) {
    auto* empty = new RuntimeString();
    auto* fromText = new RuntimeString("text");
    auto* fromLibrary = new RuntimeString(std::string("library"));
    auto* copy = new RuntimeString(*fromText);
    // Default, C-string, std::string and copy construction each add one string, giving 4.
    EXPECT_EQ(activeStringCount(), 4);
    EXPECT_EQ(*copy, "text");

    *empty = std::string("assigned");
    *fromLibrary = *fromText;
    EXPECT_EQ(activeStringCount(), 4);
    EXPECT_EQ(*empty, "assigned");
    EXPECT_EQ(*fromLibrary, "text");

    delete empty;
    delete fromText;
    // Deleting a null pointer does nothing in C++ and must not change the count, so only the two
    // real deletes lower 4 to 2.
    delete static_cast<RuntimeString*>(nullptr);
    EXPECT_EQ(activeStringCount(), 2);
    delete fromLibrary;
    delete copy;
    EXPECT_EQ(activeStringCount(), 0);
}

TEST_F(StringPool, KeepsAnyBytesWithTheirLength) {
    auto* s = new RuntimeString(std::string("a\0b", 3));
    EXPECT_EQ(s->size(), 3u);
    EXPECT_EQ((*s)[2], 'b');
    delete s;
}

TEST_F(StringPool, TeardownReleasesEveryStringLeftOver) {
    // More than one refill of cells.
    for (int i = 0; i < 1300; ++i) new RuntimeString(std::to_string(i));
    EXPECT_EQ(activeStringCount(), 1300);
    releaseUsedStrings();
    EXPECT_EQ(activeStringCount(), 0);
}

TEST_F(StringPool, AStringKeptFromAnEarlierRunCannotDisturbTheNextRun) {
    auto* kept = new RuntimeString("kept");
    auto* alsoKept = new RuntimeString("also kept");
    // The reset brings the count to 0 while two strings are still alive, and those two are deleted
    // later in this same run.
    resetStringPool();
    EXPECT_EQ(activeStringCount(), 0);
    new RuntimeString("the run's own");
    delete kept;
    delete alsoKept;
    const int before = activeStringCount();
    releaseUsedStrings();
    // before is read after the two deletes, so whatever they did to the count, the teardown must
    // remove exactly the one string created after the reset.
    EXPECT_EQ(activeStringCount(), before - 1) << "the teardown still finds the run's own string";
}

} // namespace
