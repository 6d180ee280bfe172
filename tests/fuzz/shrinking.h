#pragma once

#include "sequence_run.h"
#include "step.h"

#include <chrono>
#include <string>
#include <vector>

// Runs the steps in a pass process of their own (pass_process.h), with a debugger attached
// or without; gives how it failed ("" when it did not).
std::string replayFailure(const SequencePasses& passes, const std::vector<Step>& steps,
                          bool withDebugger, const std::string& folder);

// The shortest sequence found by dropping steps (halves, then quarters, down to single
// steps) that still fails with the same key, within the deadline.
std::vector<Step> shrink(const SequencePasses& passes, std::vector<Step> steps, bool withDebugger,
                         const std::string& key, const std::string& folder,
                         std::chrono::steady_clock::time_point deadline);
