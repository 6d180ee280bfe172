#include "pass_process.h"

#include "command_plans.h"
#include "pipe_listener.h"
#include "scratch_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

ChildOutcome runPassProcess(const std::string& folder,
                            const std::function<void(int fd, RunListener& listener)>& pass,
                            const std::function<void(const std::string&)>& onLine,
                            int quietSeconds) {
    // Made in the parent: each child takes them as they are, without making them again.
    scratchFiles();
    return runChild(
        [&](int fd) {
            writeScratchFiles(folder);
            if (chdir(folder.c_str()) != 0) _exit(98);
            PipeListener listener(fd);
            pass(fd, listener);
        },
        quietSeconds, onLine);
}

void warmUpPasses(const std::string& folder, const SequencePasses& passes) {
    if (!passes.warmUp) return;
    const std::filesystem::path here = std::filesystem::current_path();
    writeScratchFiles(folder);
    std::filesystem::current_path(folder);
    passes.warmUp();
    std::filesystem::current_path(here);
}

std::string passFailure(const ChildOutcome& outcome) {
    // The last line of a hung pass announces the step it hung in: "step <index> <step>".
    if (outcome.hung && outcome.lastLine.rfind("step ", 0) == 0) {
        const Step step = decodeStep(outcome.lastLine.substr(outcome.lastLine.find(' ', 5) + 1));
        const auto& plans = commandPlans();
        if (step.command >= 0 && static_cast<size_t>(step.command) < plans.size())
            return "hang in " + plans[static_cast<size_t>(step.command)].name;
    }
    return failureOf(outcome);
}
