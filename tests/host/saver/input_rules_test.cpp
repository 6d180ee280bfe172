/*
 * Checks when InputRules says that a key, a mouse button or a mouse move should close the saver,
 * including how the first mouse reports set the reference position and that preview mode closes on
 * nothing.
 */
#include "saver/input_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(InputRules, OutsidePreviewAnyKeyOrButtonCloses) {
    InputRules rules;
    EXPECT_TRUE(rules.closesOnCharacter());
    EXPECT_TRUE(rules.closesOnMouseButton());
}

// The first report only becomes the reference point. A repeat of (10, 20) stays put, and a change
// of one pixel on either axis closes.
TEST(InputRules, FirstMovementOnlyRecordsThePosition) {
    InputRules rules;
    EXPECT_FALSE(rules.closesOnMouseMove(10, 20));
    EXPECT_FALSE(rules.closesOnMouseMove(10, 20));
    EXPECT_TRUE(rules.closesOnMouseMove(11, 20));
    EXPECT_TRUE(rules.closesOnMouseMove(10, 21));
}

// After (0, 0), the report at (5, 5) still does not close, so (5, 5) is the reference that (6, 5)
// then moves from.
TEST(InputRules, AFirstReportAtTheCornerIsRecordedAgain) {
    InputRules rules;
    EXPECT_FALSE(rules.closesOnMouseMove(0, 0));
    EXPECT_FALSE(rules.closesOnMouseMove(5, 5));
    EXPECT_TRUE(rules.closesOnMouseMove(6, 5));
}

TEST(InputRules, PreviewIgnoresAllInput) {
    InputRules rules;
    rules.setPreview(true);
    EXPECT_FALSE(rules.closesOnCharacter());
    EXPECT_FALSE(rules.closesOnMouseButton());
    EXPECT_FALSE(rules.closesOnMouseMove(10, 20));
    EXPECT_FALSE(rules.closesOnMouseMove(30, 40));
}

} // namespace
