#pragma once

#include "child_process.h"
#include "sequence_run.h"
#include "step.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How long a step of a campaign may say nothing before its pass counts as hung: steps
// may be slow on a busy machine under emulation.
constexpr int campaignQuietSeconds = 180;

using LineHandler = std::function<void(const std::string&)>;

// A fault in what every pass starts from: the warm-up of the process that forks the
// passes, or the start of a pass's engine before its work comes. No pass runs after it.
struct StartUpFailure {
    ChildOutcome outcome;
    bool inWarmUp = true;       // else in the start of a pass's engine
    bool withDebugger = false;  // the pass's
    std::vector<Step> steps;    // the warm-up's, up to the one it failed in
    bool afterItsSteps = false; // the warm-up's steps were done: it failed as its program ended
};

// The passes of a campaign, each in a child process of its own, in the scratch folder
// written afresh. They are all forked from one process made as the campaign starts, which
// runs the passes' warm-up and then does nothing but fork them: every pass starts from
// the same state whatever the campaign did before it (the campaign's own process keeps
// what it hears, and a pass that took its heap from there would put its objects in other
// places), as it does when its seed and sequence, or its steps, run again in another
// campaign. A pass tells its lines through the listener it is given. The warm-up is
// watched as a pass is, and its steps heard: a fault in it, or in the start of a pass's
// engine, is a start-up failure, after which the passes run nothing (their outcomes are
// empty).
class PassProcesses {
public:
    PassProcesses(const std::string& folder, const SequencePasses& passes);
    ~PassProcesses();
    PassProcesses(const PassProcesses&) = delete;
    PassProcesses& operator=(const PassProcesses&) = delete;

    // The pass with a debugger of a new sequence drawn from the seed; it tells the steps
    // that a pass without one may take in lines "keep <step>".
    ChildOutcome generate(uint32_t seed, int length, const LineHandler& onLine);
    // The steps as given, with a debugger attached or without; silent for quietSeconds, it
    // hangs.
    ChildOutcome replay(const std::vector<Step>& steps, bool withDebugger,
                        const LineHandler& onLine, int quietSeconds = campaignQuietSeconds);

    const std::optional<StartUpFailure>& startUpFailure() const { return startUpFailure_; }

private:
    ChildOutcome run(const std::string& work, bool withDebugger, const LineHandler& onLine,
                     int quietSeconds);
    // A pass that ended in its engine's start, before it took its work: its start-up
    // failure, with what the passes wrote before their work; an empty outcome.
    ChildOutcome endedInItsStart(ChildOutcome outcome, bool withDebugger);

    int control_ = -1; // a socket to the process that forks the passes
    pid_t forker_ = -1;
    // Where the passes write until they are given their work: what their engine's start
    // says.
    std::string startErrorsPath_;
    std::optional<StartUpFailure> startUpFailure_;
};

// How a pass failed, as a key ("" when it did not): failureOf's, but a hang is named by
// the command it hung in, wherever that step lay in its sequence.
std::string passFailure(const ChildOutcome& outcome);
