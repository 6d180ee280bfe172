#include "campaign.h"
#include "command_plans.h"
#include "pass_process.h"
#include "shrinking.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Stand-ins for the engine's passes. Their steps are plain ones (command 1) and now and
// then a poisoned one (command 2), which ends the process as a sanitizer's report would,
// with a place that names the poison's value. State that a process keeps from pass to pass
// is counted, for the rules of the tests that make a failure depend on it.
constexpr int plainStep = 1, poisonedStep = 2;

int generatedInProcess = 0; // debugger passes this process has run

Step fakeStep(int command, Word value) {
    Step step;
    step.command = command;
    Argument a;
    a.value = value;
    step.arguments.push_back(a);
    return step;
}

[[noreturn]] void failAt(Word place) {
    std::fprintf(stderr, "fake_engine.cpp:%u:5: runtime error: a planted fault\n", place);
    std::fflush(stderr);
    _exit(1);
}

// What makes a run fail: a poisoned step, or state that an earlier pass left.
struct Rules {
    bool poisonEveryFourthSeed = false;
    bool failAfterAnotherSequence = false; // a debugger pass after another one
    bool failAfterTheDebuggerPass = false; // a pass without one after the one with one
};

void runFake(const std::vector<Step>& steps, bool withDebugger, RunListener& listener,
             const Rules& rules) {
    listener.runStarts(withDebugger);
    for (size_t k = 0; k < steps.size(); ++k) {
        listener.stepStarts(static_cast<int>(k), steps[k]);
        if (steps[k].command == poisonedStep) failAt(steps[k].arguments[0].value);
        const bool afterState =
            withDebugger ? rules.failAfterAnotherSequence : rules.failAfterTheDebuggerPass;
        if (k == 3 && afterState && generatedInProcess > 0) failAt(steps[k].arguments[0].value);
    }
    listener.runEnds(static_cast<int>(steps.size()));
}

SequencePasses fakePasses(const Rules& rules) {
    SequencePasses passes;
    passes.generate = [rules](uint32_t seed, int length, RunListener& listener) {
        std::vector<Step> steps;
        for (int k = 0; k < length; ++k) {
            const bool poisoned = rules.poisonEveryFourthSeed && seed % 4 == 0 && k == length / 2;
            steps.push_back(fakeStep(poisoned ? poisonedStep : plainStep,
                                     poisoned ? 1000 + seed % 1000 : seed + k));
        }
        runFake(steps, true, listener, rules);
        ++generatedInProcess;
        return steps;
    };
    passes.replay = [rules](const std::vector<Step>& steps, bool withDebugger,
                            RunListener& listener) {
        runFake(steps, withDebugger, listener, rules);
    };
    return passes;
}

class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/ember-fuzz-test-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The new findings of sequences [from, from + count) of seed 7, by sequence.
std::map<long, Finding> findingsOf(const Rules& rules, long from, long count) {
    ScratchFolder folder;
    CampaignSettings settings;
    settings.seed = 7;
    settings.from = from;
    settings.sequences = count;
    settings.length = 12;
    settings.folder = folder.path();
    std::map<long, Finding> found;
    CampaignReports reports;
    reports.note = [](const std::string&) {};
    reports.finding = [&](const Finding& finding) { found[finding.sequence] = finding; };
    runCampaign(settings, fakePasses(rules), reports);
    return found;
}

struct ReplayCase {
    const char* what;
    Rules rules;
};

// A finding is told by its seed and sequence: the sequence alone finds the same, whatever
// the campaign ran before it in the same process, and the steps printed with it fail the
// same way when they run again.
TEST(Campaign, AFindingsSeedAndSequenceReplayIt) {
    const std::vector<ReplayCase> cases = {
        {"a fault of the sequence's own steps", {true, false, false}},
        {"a fault that needs state an earlier sequence left", {false, true, false}},
        {"a fault that needs state the debugger's pass left", {false, false, true}},
    };
    constexpr long sequences = 8;
    for (const ReplayCase& c : cases) {
        const std::map<long, Finding> campaign = findingsOf(c.rules, 0, sequences);
        for (long s = 0; s < sequences; ++s) {
            const std::map<long, Finding> alone = findingsOf(c.rules, s, 1);
            EXPECT_EQ(campaign.count(s), alone.count(s)) << c.what << ", sequence " << s;
            if (!campaign.count(s) || !alone.count(s)) continue;
            EXPECT_EQ(campaign.at(s).key, alone.at(s).key) << c.what << ", sequence " << s;
        }
        for (const auto& [s, finding] : campaign) {
            ScratchFolder folder;
            EXPECT_EQ(replayFailure(fakePasses(c.rules), finding.steps, finding.withDebugger,
                                    folder.path()),
                      finding.key)
                << c.what << ", sequence " << s << ": its printed steps";
        }
    }
    // The poisoned seeds are found, each shrunk to its poisoned step.
    const std::map<long, Finding> poisoned = findingsOf({true, false, false}, 0, sequences);
    EXPECT_FALSE(poisoned.empty());
    for (const auto& [s, finding] : poisoned) {
        ASSERT_EQ(finding.steps.size(), 1u) << "sequence " << s;
        EXPECT_EQ(finding.steps[0].command, poisonedStep);
    }
}

// A hang is named by the command it hung in, not by its place: the replays of its steps,
// which number them anew as steps go, hang the same way.
TEST(Campaign, AHangIsNamedByTheCommandItHungIn) {
    Step cls;
    cls.command = planIndex("Cls");
    for (int index : {7, 212}) {
        ChildOutcome outcome;
        outcome.hung = true;
        outcome.lastLine = "step " + std::to_string(index) + " " + encodeStep(cls);
        EXPECT_EQ(passFailure(outcome), "hang in Cls") << "step " << index;
    }
}

} // namespace
