/*
 * Turns each run event into one line said on the pipe through sayLine, naming steps by their
 * command plan's name. Calls are counted by name while the run goes on and said as "covered" lines
 * once it ends. A step that faults says its line and then ends the process with faultedStatus.
 */
#include "pipe_listener.h"

#include "child_process.h"
#include "command_plans.h"

#include <unistd.h>

namespace {

const std::string& nameOf(const Step& step) {
    // The step's command indexes commandPlans unchecked, so it must be a planned command.
    return commandPlans()[static_cast<size_t>(step.command)].name;
}

} // namespace

void PipeListener::runStarts(bool withDebugger) { sayLine(fd_, withDebugger ? "run 1" : "run 0"); }

void PipeListener::stepStarts(int index, const Step& step) {
    sayLine(fd_, "step " + std::to_string(index) + " " + encodeStep(step));
}

void PipeListener::deadHandleAccepted(const Step& step) { sayLine(fd_, "dead " + nameOf(step)); }

void PipeListener::programEnded(const Step& step, const char* message) {
    sayLine(fd_, "ended " + nameOf(step) + ": " + message);
}

void PipeListener::called(const std::string& name, bool accepted) {
    Count& count = counts_[name];
    ++count.calls;
    if (accepted) ++count.accepted;
}

void PipeListener::slowStep(const Step& step, double seconds) {
    sayLine(fd_, "slow " + nameOf(step) + " " + std::to_string(seconds));
}

void PipeListener::stepFaulted(const Step& step, const char* message) {
    sayLine(fd_, std::string("fault ") + message + " in " + nameOf(step));
    // The fault line goes out first, because _exit ends the process at once.
    _exit(faultedStatus);
}

void PipeListener::runEnds(int stepsRun) {
    // counts_ is a std::map, so the covered lines come sorted by name.
    for (const auto& [name, count] : counts_)
        sayLine(fd_, "covered " + name + " " + std::to_string(count.calls) + " " +
                         std::to_string(count.accepted));
    // Cleared so that a later run in the same process starts from zero.
    counts_.clear();
    sayLine(fd_, "end " + std::to_string(stepsRun));
}
