/*
 * Shrinks a failing step sequence to a shorter one that still fails with the same key, replaying
 * candidates through the caller's replay function. Shrinker first replays the whole sequence up to
 * three times to see whether the finding recurs. It then drops chunks that halve in size down to
 * single steps, and repeats single-step passes until a pass drops nothing. Each drop goes through
 * withoutSteps, so steps that depend on a dropped step go with it. The outcome gathers the kept
 * steps, the replay count and a sentence for the report.
 */
#include "shrinking.h"

#include <set>

namespace {

// Replays of the whole that may show a finding that shows now and then.
constexpr int recurrenceTries = 3;

std::string stepsText(size_t count) {
    return std::to_string(count) + (count == 1 ? " step" : " steps");
}

class Shrinker {
public:
    Shrinker(const std::vector<Step>& steps, const std::string& key, const FailureReplay& replay,
             const std::function<bool()>& timeLeft)
        : original_(steps.size()), key_(key), replay_(replay), timeLeft_(timeLeft) {
        outcome_.steps = steps;
    }

    ShrinkOutcome run() {
        int recurred = 0, tries = 0;
        // This stops at the first replay that fails, so recurred is at most 1.
        while (tries < recurrenceTries && recurred == 0 && timeLeft_()) {
            ++tries;
            if (fails(outcome_.steps)) ++recurred;
        }
        if (tries == 0)
            return ended("no time was left to replay it: its steps are printed as they ran");
        if (recurred == 0)
            return ended("the finding does not recur when its " + stepsText(original_) +
                         " run again (" + std::to_string(tries) +
                         " replays): they are printed as they ran");
        // A finding that shows now and then gets a second replay of each candidate.
        if (tries > 1) {
            flaky_ = " (it recurred in 1 of " + std::to_string(tries) +
                     " replays: steps that it does not need may be left)";
            attempts_ = 2;
        }
        // Chunks from halves down to single steps, then single steps until none goes.
        size_t chunk = outcome_.steps.size() / 2;
        for (;;) {
            if (chunk == 0) chunk = 1;
            bool dropped = false;
            for (size_t start = 0; start < outcome_.steps.size();) {
                if (!timeLeft_())
                    return ended("stopped when its time was up, after " +
                                 std::to_string(outcome_.replays) +
                                 " replays: " + std::to_string(outcome_.steps.size()) + " of " +
                                 stepsText(original_) + " kept" + flaky_);
                // After a drop the next steps shift into start, so start advances only when
                // nothing was dropped.
                if (tryWithout(start, chunk))
                    dropped = true;
                else
                    start += chunk;
            }
            if (chunk == 1 && !dropped) break;
            chunk /= 2;
        }
        if (outcome_.steps.size() == original_)
            return ended("none of the " + stepsText(original_) +
                         " can go: without any one of them the finding does not recur" + flaky_);
        return ended(stepsText(original_) + " shrunk to " + std::to_string(outcome_.steps.size()) +
                     " in " + std::to_string(outcome_.replays) + " replays" + flaky_);
    }

private:
    bool fails(const std::vector<Step>& steps) {
        ++outcome_.replays;
        // An exact match with the key counts as a failure, so a different failure, or an empty
        // string for none, counts as passing.
        return replay_(steps) == key_;
    }

    bool candidateFails(const std::vector<Step>& steps) {
        for (int attempt = 0; attempt < attempts_; ++attempt)
            if (fails(steps)) return true;
        return false;
    }

    // Drops the chunk of steps from start, and the steps that use their results, when the
    // rest still fail the same way.
    bool tryWithout(size_t start, size_t chunk) {
        std::set<int> dropped;
        for (size_t i = start; i < start + chunk && i < outcome_.steps.size(); ++i)
            dropped.insert(static_cast<int>(i));
        std::vector<Step> candidate = withoutSteps(outcome_.steps, dropped);
        // A candidate the same size as the current steps would drop nothing, so it is rejected
        // without a replay.
        if (candidate.size() == outcome_.steps.size() || !candidateFails(candidate)) return false;
        outcome_.steps = std::move(candidate);
        return true;
    }

    ShrinkOutcome ended(const std::string& how) {
        outcome_.how = how;
        return outcome_;
    }

    const size_t original_;
    // These are references to the arguments of shrink, which outlive the Shrinker because it lives
    // only within that call.
    const std::string& key_;
    const FailureReplay& replay_;
    const std::function<bool()>& timeLeft_;
    ShrinkOutcome outcome_;
    std::string flaky_;
    int attempts_ = 1; // replays of a candidate before it counts as not failing
};

} // namespace

ShrinkOutcome shrink(const std::vector<Step>& steps, const std::string& key,
                     const FailureReplay& replay, const std::function<bool()>& timeLeft) {
    return Shrinker(steps, key, replay, timeLeft).run();
}
