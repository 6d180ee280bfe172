#include "shrinking.h"

#include "child_process.h"
#include "pass_process.h"

#include <set>

std::string replayFailure(const SequencePasses& passes, const std::vector<Step>& steps,
                          bool withDebugger, const std::string& folder) {
    return failureOf(runPassProcess(
        folder, [&](int, RunListener& listener) { passes.replay(steps, withDebugger, listener); },
        nullptr));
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
