#pragma once

#include "child_process.h"
#include "sequence_run.h"

#include <functional>
#include <string>

// A pass of a sequence in a child process of its own, in the scratch folder freshly
// written: every pass starts from the same state, whatever ran before it in the campaign,
// so that a finding's seed and sequence, or its steps, fail the same way when they run
// again. The pass tells the parent its lines through the listener it is given (or
// sayLine on the descriptor).
// How long a step of a campaign may say nothing before its pass counts as hung: steps
// may be slow on a busy machine under emulation.
constexpr int campaignQuietSeconds = 180;

// A pass that says nothing for quietSeconds hangs.
ChildOutcome runPassProcess(const std::string& folder,
                            const std::function<void(int fd, RunListener& listener)>& pass,
                            const std::function<void(const std::string&)>& onLine,
                            int quietSeconds = campaignQuietSeconds);

// How a pass failed, as a key ("" when it did not): failureOf's, but a hang is named by
// the command it hung in, wherever that step lay in its sequence.
std::string passFailure(const ChildOutcome& outcome);

// Runs the passes' warm-up in this process, in the scratch folder freshly written, before
// any pass process is forked from it.
void warmUpPasses(const std::string& folder, const SequencePasses& passes);
