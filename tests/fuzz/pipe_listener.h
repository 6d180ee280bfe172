#pragma once

#include "sequence_run.h"

#include <map>
#include <string>

// Tells the driver of a run through a pipe, in lines:
//   run <1 with a debugger | 0 without>   step <index> <encoded step>
//   dead <command>   ended <command>: <message>   slow <command> <seconds>   fault <message> in
//   <command>   covered <name> <calls> <accepted> (once a run, for each name it called)
//   end <steps run> (as the steps are done, before the program ends)
class PipeListener final : public RunListener {
public:
    explicit PipeListener(int fd) : fd_(fd) {}
    int fd() const { return fd_; }

    void runStarts(bool withDebugger) override;
    void stepStarts(int index, const Step& step) override;
    void deadHandleAccepted(const Step& step) override;
    void programEnded(const Step& step, const char* message) override;
    void called(const std::string& name, bool accepted) override;
    void slowStep(const Step& step, double seconds) override;
    [[noreturn]] void stepFaulted(const Step& step, const char* message) override;
    void runEnds(int stepsRun) override;

private:
    struct Count {
        long calls = 0;
        long accepted = 0;
    };

    int fd_;
    std::map<std::string, Count> counts_; // of the run in progress
};

// The exit status of a child whose step faulted.
constexpr int faultedStatus = 70;
