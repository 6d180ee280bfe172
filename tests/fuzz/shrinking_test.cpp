#include "shrinking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Steps told apart by their one value; what fails is decided by the values present.
std::vector<Step> numberedSteps(int count) {
    std::vector<Step> steps;
    for (int k = 0; k < count; ++k) {
        Step step;
        step.command = 1;
        Argument a;
        a.value = static_cast<Word>(k);
        step.arguments.push_back(a);
        steps.push_back(step);
    }
    return steps;
}

bool holds(const std::vector<Step>& steps, Word value) {
    return std::any_of(steps.begin(), steps.end(),
                       [&](const Step& step) { return step.arguments[0].value == value; });
}

std::vector<Word> valuesOf(const std::vector<Step>& steps) {
    std::vector<Word> values;
    for (const Step& step : steps) values.push_back(step.arguments[0].value);
    return values;
}

const std::string key = "heap check: free(): invalid pointer";

// A replay that fails when the steps hold the values, and counts its runs.
struct CountedReplay {
    std::vector<Word> needed;
    int runs = 0;

    std::string operator()(const std::vector<Step>& steps) {
        ++runs;
        for (Word value : needed)
            if (!holds(steps, value)) return "";
        return key;
    }
};

bool always() { return true; }

TEST(Shrinking, KeepsOnlyTheStepsTheFailureNeeds) {
    CountedReplay replay{{17, 180}};
    const ShrinkOutcome outcome = shrink(
        numberedSteps(200), key, [&](const auto& s) { return replay(s); }, always);
    EXPECT_EQ(valuesOf(outcome.steps), (std::vector<Word>{17, 180}));
    // Chunks first: a few dozen replays, not one for each step.
    EXPECT_LT(replay.runs, 100);
    EXPECT_EQ(outcome.replays, replay.runs);
    EXPECT_NE(outcome.how.find("200 steps shrunk to 2"), std::string::npos) << outcome.how;
}

// A failure that the steps alone do not make again (it needed something that is not a
// step) is told as such, at once: no replay of any part of them could show it either.
TEST(Shrinking, SaysAtOnceWhenTheFindingDoesNotRecur) {
    CountedReplay replay{{1000}};
    const ShrinkOutcome outcome = shrink(
        numberedSteps(190), key, [&](const auto& s) { return replay(s); }, always);
    EXPECT_EQ(outcome.steps.size(), 190u);
    EXPECT_LE(replay.runs, 3);
    EXPECT_NE(outcome.how.find("does not recur"), std::string::npos) << outcome.how;
}

// Shrinking ends when its time does, with the shortest steps that still fail so far.
TEST(Shrinking, StopsWhenItsTimeIsUpAndSaysSo) {
    CountedReplay replay{{3, 50, 120, 190}};
    int checks = 0;
    const ShrinkOutcome outcome = shrink(
        numberedSteps(192), key, [&](const auto& s) { return replay(s); },
        [&] { return ++checks <= 10; });
    EXPECT_LE(replay.runs, 11);
    EXPECT_LT(outcome.steps.size(), 192u);
    EXPECT_EQ(replay(outcome.steps), key);
    EXPECT_NE(outcome.how.find("time"), std::string::npos) << outcome.how;
}

// A finding that recurs only now and then still shrinks, and says that it is so.
TEST(Shrinking, ShrinksAFindingThatRecursNowAndThen) {
    CountedReplay replay{{40, 41}};
    int calls = 0;
    const ShrinkOutcome outcome = shrink(
        numberedSteps(64), key,
        [&](const auto& s) { return ++calls % 2 == 0 ? replay(s) : std::string(); }, always);
    EXPECT_EQ(valuesOf(outcome.steps), (std::vector<Word>{40, 41}));
    EXPECT_NE(outcome.how.find("recurred in 1 of 2"), std::string::npos) << outcome.how;
}

// When every step is needed, it says that none can go.
TEST(Shrinking, SaysWhenNoStepCanGo) {
    CountedReplay replay{{0, 1, 2, 3, 4}};
    const ShrinkOutcome outcome = shrink(
        numberedSteps(5), key, [&](const auto& s) { return replay(s); }, always);
    EXPECT_EQ(outcome.steps.size(), 5u);
    EXPECT_NE(outcome.how.find("none of the 5 steps can go"), std::string::npos) << outcome.how;
}

// A step that only a later step needed can go once that later step has gone.
TEST(Shrinking, DropsAStepThatOnlyADroppedStepNeeded) {
    std::vector<Step> steps = numberedSteps(6);
    // Step 4 uses the result of step 1; the failure needs steps 2 and 5 only.
    Argument result;
    result.source = Argument::Source::Result;
    result.step = 1;
    steps[4].arguments.push_back(result);
    CountedReplay replay{{2, 5}};
    const ShrinkOutcome outcome = shrink(
        steps, key, [&](const auto& s) { return replay(s); }, always);
    EXPECT_EQ(valuesOf(outcome.steps), (std::vector<Word>{2, 5}));
}

} // namespace
