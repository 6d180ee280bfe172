#include "campaign.h"

#include "child_process.h"
#include "command_plans.h"
#include "pass_process.h"
#include "shrinking.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// What the campaign hears of its children's lines: the figures, and the run in progress.
struct Hearing {
    CampaignFigures figures;
    std::map<int, Step> runSteps; // the run in progress: its steps by index
    size_t lastStep = 0;          // the index of its last step
    std::vector<Step> kept;       // the steps that a run without a debugger may take

    void hear(const std::string& line) {
        if (line.rfind("step ", 0) == 0) {
            const size_t space = line.find(' ', 5);
            lastStep = std::stoul(line.substr(5, space - 5));
            runSteps[static_cast<int>(lastStep)] = decodeStep(line.substr(space + 1));
            ++figures.commands;
        } else if (line.rfind("run ", 0) == 0) {
            runSteps.clear();
            lastStep = 0;
        } else if (line.rfind("keep ", 0) == 0) {
            kept.push_back(decodeStep(line.substr(5)));
        } else if (line.rfind("slow ", 0) == 0) {
            const size_t space = line.rfind(' ');
            figures.slowSeconds[line.substr(5, space - 5)] += std::stod(line.substr(space + 1));
        } else if (line.rfind("ended ", 0) == 0) {
            ++figures.endings[line.substr(6)];
        } else if (line.rfind("dead ", 0) == 0) {
            ++figures.deadAccepted[line.substr(5)];
        } else if (line.rfind("covered ", 0) == 0) {
            char name[256];
            long calls = 0, accepted = 0;
            if (std::sscanf(line.c_str() + 8, "%255s %ld %ld", name, &calls, &accepted) == 3) {
                figures.coverage[name].first += calls;
                figures.coverage[name].second += accepted;
            }
        }
    }

    // The steps the failed run had taken, the last one the step it failed in.
    std::vector<Step> failedSteps() const {
        if (runSteps.empty()) return {};
        std::vector<Step> steps(static_cast<size_t>(runSteps.rbegin()->first) + 1);
        std::set<int> missing;
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto found = runSteps.find(static_cast<int>(i));
            if (found == runSteps.end())
                missing.insert(static_cast<int>(i));
            else
                steps[i] = found->second;
        }
        return withoutSteps(steps, missing);
    }
};

// A hung step's replay: its pass has shown that it hangs, and a step that ends says so
// well within this.
constexpr int replayQuietSeconds = 30;

// Where in the warm-up it failed: in one of its steps, or after the last of them, as its
// program ended (the key says where in that end).
std::string warmUpPlace(const StartUpFailure& failure) {
    std::string place = "the warm-up of the process that forks the passes";
    if (failure.steps.empty()) return place;
    const std::string step =
        std::to_string(failure.steps.size() - 1) + " (" +
        commandPlans()[static_cast<size_t>(failure.steps.back().command)].name + ")";
    return place +
           (failure.afterItsSteps ? ", as its program ended, after its last step, step "
                                  : ", in its step ") +
           step;
}

// A start-up failure as a finding: its steps are the warm-up's that ran.
Finding startUpFinding(const StartUpFailure& failure) {
    Finding finding;
    finding.key = passFailure(failure.outcome);
    finding.startUp = failure.inWarmUp ? warmUpPlace(failure)
                      : failure.withDebugger
                          ? "the start of a pass's engine, with a debugger attached"
                          : "the start of a pass's engine, without a debugger";
    finding.withDebugger = !failure.inWarmUp && failure.withDebugger;
    finding.steps = failure.steps;
    finding.originalLength = failure.steps.size();
    finding.shrinking = "not shrunk: every campaign runs its start-up whole";
    finding.errors = failure.outcome.errors;
    return finding;
}

} // namespace

uint32_t sequenceSeed(uint32_t seed, long sequence) {
    uint32_t x = seed * 0x9E3779B9u + static_cast<uint32_t>(sequence) * 0x85EBCA6Bu + 1;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

CampaignFigures runCampaign(const CampaignSettings& settings, const SequencePasses& passes,
                            const CampaignReports& reports) {
    // First: the process that forks the passes takes this one's state as it is now, the
    // same in every campaign whatever it goes on to do.
    PassProcesses processes(settings.folder, passes);
    const long lastSequence = settings.sequences > 0 ? settings.from + settings.sequences : -1;
    Hearing hearing;
    std::set<std::string> keys;
    Clock::time_point nextProgress = Clock::now() + std::chrono::minutes(1);
    const auto onLine = [&](const std::string& line) {
        hearing.hear(line);
        if (Clock::now() > nextProgress) {
            reports.note("... " + std::to_string(hearing.figures.commands) + " commands in " +
                         std::to_string(hearing.figures.sequencesDone) + " sequences");
            nextProgress = Clock::now() + std::chrono::minutes(1);
        }
    };
    for (long s = settings.from;
         !processes.startUpFailure() && (lastSequence < 0 || s < lastSequence) &&
         Clock::now() < settings.end;
         ++s) {
        // Each pass in a process of its own: the one without a debugger is given the steps
        // that the one with a debugger let through, as its process told them.
        hearing.kept.clear();
        ChildOutcome outcome =
            processes.generate(sequenceSeed(settings.seed, s), settings.length, onLine);
        if (processes.startUpFailure()) break;
        std::string key = passFailure(outcome);
        Finding finding;
        if (!key.empty()) {
            finding.steps = hearing.failedSteps();
        } else {
            const std::vector<Step> kept = std::move(hearing.kept);
            outcome = processes.replay(kept, false, onLine);
            if (processes.startUpFailure()) break;
            key = passFailure(outcome);
            finding.withDebugger = false;
            // Up to the step it failed in: the steps it left out as dead ran as little then.
            finding.steps.assign(kept.begin(),
                                 kept.begin() + std::min(kept.size(), hearing.lastStep + 1));
        }
        if (key.empty()) {
            ++hearing.figures.sequencesDone;
            continue;
        }
        finding.key = key;
        finding.sequence = s;
        finding.originalLength = finding.steps.size();
        finding.errors = outcome.errors;
        if (!keys.insert(key).second) {
            reports.note("again: " + key + " (sequence " + std::to_string(s) + ")");
            continue;
        }
        reports.note("found: " + key + " (sequence " + std::to_string(s) + ", " +
                     std::to_string(finding.originalLength) + " steps)");
        // A replay that hangs is told by a shorter silence than a campaign waits for.
        const int quiet = outcome.hung ? replayQuietSeconds : campaignQuietSeconds;
        const Clock::time_point deadline = Clock::now() + settings.shrinkLimit;
        const ShrinkOutcome shrunk = shrink(
            finding.steps, key,
            [&](const std::vector<Step>& steps) {
                return passFailure(processes.replay(steps, finding.withDebugger, nullptr, quiet));
            },
            [&] { return Clock::now() < deadline; });
        finding.steps = shrunk.steps;
        finding.shrinking = shrunk.how;
        reports.finding(finding);
    }
    // No pass runs after it: the campaign ends with it.
    if (processes.startUpFailure()) reports.finding(startUpFinding(*processes.startUpFailure()));
    return hearing.figures;
}
