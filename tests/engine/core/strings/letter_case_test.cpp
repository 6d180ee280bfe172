/*
 * lowerCase changes only A to Z. It leaves bytes of 128 and up, the neighbours '@', '[' and ']',
 * and embedded NULs as they are.
 */
#include "core/strings/letter_case.h"

#include <gtest/gtest.h>

namespace {

TEST(LowerCase, ChangesOnlyAsciiCapitals) {
    EXPECT_EQ(lowerCase("CreateCamera_2"), "createcamera_2");
    EXPECT_EQ(lowerCase("\xC4\xD6 @[Z]"), "\xC4\xD6 @[z]");
    EXPECT_EQ(lowerCase(std::string("A\0B", 3)), std::string("a\0b", 3));
}

} // namespace
