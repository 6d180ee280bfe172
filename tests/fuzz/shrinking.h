#pragma once

#include "pass_process.h"
#include "sequence_run.h"
#include "step.h"

#include <functional>
#include <string>
#include <vector>

// Runs the steps in a pass process of their own (pass_process.h), with a debugger attached
// or without; gives how it failed ("" when it did not, a hang after quietSeconds of silence).
std::string replayFailure(const SequencePasses& passes, const std::vector<Step>& steps,
                          bool withDebugger, const std::string& folder,
                          int quietSeconds = campaignQuietSeconds);

// How the steps fail when they run again ("" when they do not).
using FailureReplay = std::function<std::string(const std::vector<Step>&)>;

struct ShrinkOutcome {
    std::vector<Step> steps; // as few as still fail the same way
    int replays = 0;
    std::string how; // how shrinking ended, for the report
};

// Drops steps while the rest still fail with the key: chunks first (halves, quarters, down
// to single steps), then single steps again until none can go. It first makes sure that
// the steps fail so at all, and stops when timeLeft says so, keeping what still fails.
ShrinkOutcome shrink(const std::vector<Step>& steps, const std::string& key,
                     const FailureReplay& replay, const std::function<bool()>& timeLeft);
