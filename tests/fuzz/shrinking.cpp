#include "shrinking.h"

#include "child_process.h"
#include "pipe_listener.h"
#include "scratch_files.h"
#include "sequence_run.h"

#include <unistd.h>

#include <set>

namespace {

constexpr int quietSeconds = 120;

} // namespace

std::string replayFailure(const SequencePasses& passes, const std::vector<Step>& steps,
                          bool withDebugger, const std::string& folder) {
    const ChildOutcome outcome = runChild(
        [&](int fd) {
            writeScratchFiles(folder);
            if (chdir(folder.c_str()) != 0) _exit(98);
            PipeListener listener(fd);
            passes.replay(steps, withDebugger, listener);
        },
        quietSeconds, nullptr);
    return failureOf(outcome);
}

std::vector<Step> shrink(const SequencePasses& passes, std::vector<Step> steps, bool withDebugger,
                         const std::string& key, const std::string& folder,
                         std::chrono::steady_clock::time_point deadline) {
    for (size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t start = 0; start < steps.size();) {
            if (std::chrono::steady_clock::now() > deadline) return steps;
            std::set<int> dropped;
            for (size_t i = start; i < start + chunk && i < steps.size(); ++i)
                dropped.insert(static_cast<int>(i));
            const std::vector<Step> candidate = withoutSteps(steps, dropped);
            if (candidate.size() < steps.size() &&
                replayFailure(passes, candidate, withDebugger, folder) == key)
                steps = candidate;
            else
                start += chunk;
        }
    }
    return steps;
}
