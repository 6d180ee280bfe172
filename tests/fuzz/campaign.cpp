#include "campaign.h"

#include "child_process.h"
#include "pipe_listener.h"
#include "scratch_files.h"
#include "shrinking.h"

#include <unistd.h>

#include <cstdio>
#include <set>

namespace {

// What the campaign hears of its children's lines: the figures, and the run in progress.
struct Hearing {
    CampaignFigures figures;
    std::map<int, Step> runSteps; // the run in progress: its steps by index
    bool runWithDebugger = true;
    long sequence = 0;

    void hear(const std::string& line) {
        if (line.rfind("step ", 0) == 0) {
            const size_t space = line.find(' ', 5);
            runSteps[std::stoi(line.substr(5, space - 5))] = decodeStep(line.substr(space + 1));
            ++figures.commands;
        } else if (line.rfind("run ", 0) == 0) {
            runSteps.clear();
            runWithDebugger = line[4] == '1';
        } else if (line.rfind("sequence ", 0) == 0) {
            sequence = std::stol(line.substr(9));
        } else if (line.rfind("done ", 0) == 0) {
            ++figures.sequencesDone;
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
    const std::string& folder = settings.folder;
    const Clock::time_point end = settings.end;
    const long lastSequence = settings.sequences > 0 ? settings.from + settings.sequences : -1;
    Hearing hearing;
    std::set<std::string> keys;
    long next = settings.from;
    Clock::time_point nextProgress = Clock::now() + std::chrono::minutes(1);
    while ((lastSequence < 0 || next < lastSequence) && Clock::now() < end) {
        const long first = next;
        hearing.sequence = first; // a child that dies before its first sequence skips it
        const ChildOutcome outcome = runChild(
            [&](int fd) {
                if (chdir(folder.c_str()) != 0) _exit(98);
                PipeListener listener(fd);
                for (long s = first; (lastSequence < 0 || s < lastSequence) && Clock::now() < end;
                     ++s) {
                    writeScratchFiles(folder);
                    sayLine(fd, "sequence " + std::to_string(s));
                    const std::vector<Step> accepted = passes.generate(
                        sequenceSeed(settings.seed, s), settings.length, end, listener);
                    writeScratchFiles(folder); // as the steps found them
                    passes.replay(accepted, false, listener);
                    sayLine(fd, "done " + std::to_string(s));
                }
            },
            180,
            [&](const std::string& line) {
                hearing.hear(line);
                if (Clock::now() > nextProgress) {
                    reports.note("... " + std::to_string(hearing.figures.commands) +
                                 " commands in " + std::to_string(hearing.figures.sequencesDone) +
                                 " sequences");
                    nextProgress = Clock::now() + std::chrono::minutes(1);
                }
            });
        next = hearing.sequence + 1;
        const std::string key = failureOf(outcome);
        if (key.empty()) continue;
        Finding finding;
        finding.key = key;
        finding.sequence = hearing.sequence;
        finding.withDebugger = hearing.runWithDebugger;
        finding.steps = hearing.failedSteps();
        finding.originalLength = finding.steps.size();
        finding.errors = outcome.errors;
        if (!keys.insert(key).second) {
            reports.note("again: " + key + " (sequence " + std::to_string(finding.sequence) + ")");
            continue;
        }
        reports.note("found: " + key + " (sequence " + std::to_string(finding.sequence) + ", " +
                     std::to_string(finding.originalLength) + " steps)");
        // A hang takes minutes to show again: its sequence is printed as it ran.
        if (key.rfind("hang", 0) != 0)
            finding.steps = shrink(passes, finding.steps, finding.withDebugger, key, folder,
                                   Clock::now() + settings.shrinkLimit);
        reports.finding(finding);
    }
    return hearing.figures;
}
