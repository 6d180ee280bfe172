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
ChildOutcome runPassProcess(const std::string& folder,
                            const std::function<void(int fd, RunListener& listener)>& pass,
                            const std::function<void(const std::string&)>& onLine);

// Runs the passes' warm-up in this process, in the scratch folder freshly written, before
// any pass process is forked from it.
void warmUpPasses(const std::string& folder, const SequencePasses& passes);
