#pragma once

#include "step.h"

#include <functional>
#include <string>
#include <vector>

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
