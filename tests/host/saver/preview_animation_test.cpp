/*
 * Checks the order of pictures that PreviewAnimation::advance hands out after restart: up from 2
 * to the last picture, down to 1, and up again, with neither end repeated.
 */
#include "saver/preview_animation.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds a fresh animation, restarts it, and collects the first count values of advance in order.
std::vector<int> firstPictures(int count) {
    PreviewAnimation animation;
    animation.restart();
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) shown.push_back(animation.advance());
    return shown;
}

TEST(PreviewAnimation, RunsForwardsThenBackwardsShowingEachEndOnce) {
    // 232 steps. Indices 0 to 114 give 2 to 116, indices 115 to 229 give 115 down to 1, and then 2
    // and 3 show the turn at the bottom.
    const std::vector<int> shown = firstPictures(2 * 115 + 2);
    ASSERT_EQ(shown.front(), 2);
    for (std::size_t i = 0; i < 115; ++i)
        ASSERT_EQ(shown[i], static_cast<int>(i) + 2) << "forward step " << i;
    for (std::size_t i = 115; i < 230; ++i)
        ASSERT_EQ(shown[i], 230 - static_cast<int>(i)) << "backward step " << i;
    EXPECT_EQ(shown[229], 1);
    EXPECT_EQ(shown[230], 2);
    EXPECT_EQ(shown[231], 3);
}

TEST(PreviewAnimation, RestartBeginsAgainAtTheFirstPicture) {
    PreviewAnimation animation;
    // Runs it past the top turn so that restart has to reset both the position and the direction.
    for (int i = 0; i < 150; ++i) animation.advance();
    animation.restart();
    EXPECT_EQ(animation.advance(), 2);
    EXPECT_EQ(animation.advance(), 3);
}

} // namespace
