#pragma once

#include "step.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a run tells the driver as it goes. A step is announced before it runs, so that
// whatever ends the process, the driver knows the steps up to it.
class RunListener {
public:
    virtual void runStarts(bool withDebugger) = 0;
    virtual void stepStarts(int index, const Step& step) = 0;
    // A step that passed a dead handle and ran without the debugger's error.
    virtual void deadHandleAccepted(const Step& step) = 0;
    // A runtime error that ends the program (not one of the checks, after which the
    // sequence goes on).
    virtual void programEnded(const Step& step, const char* message) = 0;
    // A command or routine that a run with a debugger called, and whether it ran without
    // the debugger's error.
    virtual void called(const std::string& name, bool accepted) = 0;
    // A step that took longer than a second.
    virtual void slowStep(const Step& step, double seconds) = 0;
    // A processor fault inside a step: the run's state is lost, so this must not return.
    [[noreturn]] virtual void stepFaulted(const Step& step, const char* message) = 0;
    // The steps are done; the program's end (its modules freeing what the steps left)
    // follows.
    virtual void runEnds(int stepsRun) = 0;

protected:
    ~RunListener() = default;
};

// Runs a new sequence of length steps drawn from the seed, with a debugger attached;
// gives the steps that passed the debugger's checks with live handles only, the ones a
// run without a debugger may take. A sequence runs whole whatever the time, so that its
// seed tells all of it.
std::vector<Step> runNewSequence(uint32_t seed, int length, RunListener& listener);

// Runs the steps as given, with a debugger attached or without one. Without one, a step
// whose handles are no longer live is left out.
void runSteps(const std::vector<Step>& steps, bool withDebugger, RunListener& listener);

// A pass's work: a new sequence of length steps drawn from the seed, or the steps given.
struct PassWork {
    bool generate = false;
    uint32_t seed = 0;
    int length = 0;
    std::vector<Step> steps;
};
struct GivenPass {
    const PassWork* work = nullptr;
    RunListener* listener = nullptr;
};

// Starts the engine's run with a debugger attached or without one, and only then takes
// its work and listener (take may wait for them): runNewSequence's or runSteps's, which
// it gives the steps of. A pass that waits for its work has the engine started already.
std::vector<Step> runGivenPass(bool withDebugger, const std::function<GivenPass()>& take);

// Runs, in this process and in the current folder (the scratch folder), a few steps that
// load what most runs load: a 3D mode, a font, pictures, a sound, songs (the module
// player's tables, which every file that PlayMusic takes for a song starts, and the MIDI
// synthesiser with its soundfont, which the engine keeps for the next song), a movie. The
// processes forked after it start with all that loaded, each in a fraction of the time;
// every pass of a campaign and of its replays forks from the same state. Its last step
// copies C strings until their ring of buffers is one copy short of its end: the few
// copies of a pass then use its buffers again, with other texts. The listener hears its
// steps as a run's; a runtime error that ends the program is a fault of the warm-up.
void warmUp(RunListener& listener);
std::vector<Step> warmUpSteps();

// The C strings that the engine copies for libraries go to a ring of this many buffers.
constexpr int cStringRingSize = 256;

// The work of a sequence's two passes as a campaign runs them: the engine's (the three
// functions above), or stand-ins in the fuzzer's own tests.
struct SequencePasses {
    std::function<void(RunListener& listener)> warmUp; // none: nothing to load first
    std::function<std::vector<Step>(uint32_t seed, int length, RunListener& listener)> generate;
    std::function<void(const std::vector<Step>& steps, bool withDebugger, RunListener& listener)>
        replay;
    // none: the passes start as their work comes, with generate or replay
    std::function<std::vector<Step>(bool withDebugger, const std::function<GivenPass()>& take)>
        started;
};
SequencePasses enginePasses();
