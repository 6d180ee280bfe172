#include "campaign.h"
#include "command_plans.h"
#include "fuzzer_heap.h"
#include "pass_process.h"
#include "scratch_files.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Stand-ins for the engine's passes. Their steps are plain ones (command 1) and now and
// then a poisoned one (command 2), which ends the process as a sanitizer's report would,
// with a place that names the poison's value. State that a process keeps from pass to pass
// is counted, for the rules of the tests that make a failure depend on it.
constexpr int plainStep = 1, poisonedStep = 2;

int generatedInProcess = 0; // debugger passes this process has run

Step fakeStep(int command, Word value) {
    Step step;
    step.command = command;
    Argument a;
    a.value = value;
    step.arguments.push_back(a);
    return step;
}

[[noreturn]] void failAt(Word place) {
    std::fprintf(stderr, "fake_engine.cpp:%u:5: runtime error: a planted fault\n", place);
    std::fflush(stderr);
    _exit(1);
}

// Where the heap puts a block now, from a block the warm-up took: like a fault that
// overruns into whatever lies next, it tells what the process did before.
char* heapMark = nullptr;

Word heapPlace() {
    char* block = static_cast<char*>(std::malloc(40));
    const auto place = static_cast<Word>(block - heapMark);
    std::free(block);
    return place;
}

// What makes a run fail: a poisoned step, state that an earlier pass left, or the heap.
struct Rules {
    bool poisonEveryFourthSeed = false;
    bool failAfterAnotherSequence = false; // a debugger pass after another one
    bool failAfterTheDebuggerPass = false; // a pass without one after the one with one
    bool failWhereTheHeapIs = false;       // every debugger pass, at its heap's place
};

void runFake(const std::vector<Step>& steps, bool withDebugger, RunListener& listener,
             const Rules& rules) {
    listener.runStarts(withDebugger);
    // A routine of a name of its own, as runs of the engine call ones the campaign has not
    // heard of before: the campaign's process keeps what it hears.
    if (withDebugger && !steps.empty())
        listener.called("routine" + std::to_string(steps[0].arguments[0].value), true);
    for (size_t k = 0; k < steps.size(); ++k) {
        listener.stepStarts(static_cast<int>(k), steps[k]);
        if (steps[k].command == poisonedStep) failAt(steps[k].arguments[0].value);
        const bool afterState =
            withDebugger ? rules.failAfterAnotherSequence : rules.failAfterTheDebuggerPass;
        if (k == 3 && afterState && generatedInProcess > 0) failAt(steps[k].arguments[0].value);
        if (k == 3 && withDebugger && rules.failWhereTheHeapIs) {
            listener.runEnds(3); // tells what it called, as a run that ends does
            failAt(heapPlace());
        }
    }
    listener.runEnds(static_cast<int>(steps.size()));
}

SequencePasses fakePasses(const Rules& rules) {
    SequencePasses passes;
    passes.warmUp = [](RunListener&) { heapMark = static_cast<char*>(std::malloc(100000)); };
    passes.generate = [rules](uint32_t seed, int length, RunListener& listener) {
        std::vector<Step> steps;
        for (int k = 0; k < length; ++k) {
            const bool poisoned = rules.poisonEveryFourthSeed && seed % 4 == 0 && k == length / 2;
            steps.push_back(fakeStep(poisoned ? poisonedStep : plainStep,
                                     poisoned ? 1000 + seed % 1000 : seed + k));
        }
        runFake(steps, true, listener, rules);
        ++generatedInProcess;
        return steps;
    };
    passes.replay = [rules](const std::vector<Step>& steps, bool withDebugger,
                            RunListener& listener) {
        runFake(steps, withDebugger, listener, rules);
    };
    return passes;
}

// Stand-ins that run as the engine's passes do: each step is drawn (or taken from the
// given ones) as the fuzzer's work and copied outside it, then it makes an "engine
// object". Drawing takes memory of its own, as the engine's pass does; the
// fourth step fails where its object lies.
void runDrawn(int length, const std::function<void(int k, Step& drawn)>& draw, bool withDebugger,
              RunListener& listener, std::vector<Step>& ran) {
    listener.runStarts(withDebugger);
    Step drawn;
    std::vector<char*> objects;
    for (int k = 0; k < length; ++k) {
        asFuzzerWork([&] { draw(k, drawn); });
        const Step step = drawn;
        ran.push_back(step);
        listener.stepStarts(k, step);
        objects.push_back(static_cast<char*>(std::malloc(40)));
        if (k == 3) failAt(static_cast<Word>(objects.back() - heapMark));
    }
    asFuzzerWork([&] { drawn = Step(); });
    listener.runEnds(length);
}

SequencePasses drawingPasses() {
    SequencePasses passes;
    passes.warmUp = [](RunListener&) { heapMark = static_cast<char*>(std::malloc(100000)); };
    passes.generate = [](uint32_t seed, int length, RunListener& listener) {
        std::vector<std::string> notes; // what drawing keeps as it goes
        std::vector<Step> ran;
        runDrawn(
            length,
            [&](int k, Step& drawn) {
                notes.push_back(std::string(20 + (seed + k) % 200, 'n'));
                drawn = fakeStep(plainStep, seed + static_cast<Word>(k));
            },
            true, listener, ran);
        return ran;
    };
    passes.replay = [](const std::vector<Step>& steps, bool withDebugger, RunListener& listener) {
        std::vector<Step> ran;
        runDrawn(
            static_cast<int>(steps.size()),
            [&](int k, Step& drawn) { drawn = steps[static_cast<size_t>(k)]; }, withDebugger,
            listener, ran);
    };
    return passes;
}

class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/ember-fuzz-test-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The findings of sequences [from, from + count) of seed 7, by sequence (those of a key
// found before with their key alone).
std::map<long, Finding> findingsOf(const Rules& rules, long from, long count) {
    ScratchFolder folder;
    CampaignSettings settings;
    settings.seed = 7;
    settings.from = from;
    settings.sequences = count;
    settings.length = 12;
    settings.folder = folder.path();
    std::map<long, Finding> found;
    CampaignReports reports;
    // A finding of a key found before is told as "again: <key> (sequence <s>)".
    reports.note = [&](const std::string& line) {
        const size_t at = line.rfind(" (sequence ");
        if (line.rfind("again: ", 0) != 0 || at == std::string::npos) return;
        Finding& again = found[std::stol(line.substr(at + 11))];
        again.key = line.substr(7, at - 7);
        again.sequence = std::stol(line.substr(at + 11));
    };
    reports.finding = [&](const Finding& finding) { found[finding.sequence] = finding; };
    runCampaign(settings, fakePasses(rules), reports);
    return found;
}

// The keys that campaigns of sequences [from, from + count) find, each campaign in a
// process forked for it from the same state of the test's process, as each campaign of
// the fuzzer starts from the same state of a fresh process.
struct CampaignRun {
    long from, count;
};

std::vector<std::map<long, std::string>> keysFoundApart(const Rules& rules,
                                                        const std::vector<CampaignRun>& runs) {
    // No memory is taken between the forks: each process starts from the same heap.
    std::vector<int> readEnds(runs.size(), -1);
    std::vector<pid_t> pids(runs.size(), -1);
    for (size_t k = 0; k < runs.size(); ++k) {
        int lines[2];
        if (pipe(lines) != 0) break;
        pids[k] = fork();
        if (pids[k] == 0) {
            close(lines[0]);
            std::string text;
            for (const auto& [s, finding] : findingsOf(rules, runs[k].from, runs[k].count))
                text += std::to_string(s) + " " + finding.key + "\n";
            (void)!write(lines[1], text.data(), text.size());
            _exit(0);
        }
        close(lines[1]);
        readEnds[k] = lines[0];
    }
    std::vector<std::map<long, std::string>> keys(runs.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(readEnds[k], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(readEnds[k]);
        waitpid(pids[k], nullptr, 0);
        for (size_t at = 0; at < text.size();) {
            const size_t space = text.find(' ', at), end = text.find('\n', at);
            keys[k][std::stol(text.substr(at, space - at))] =
                text.substr(space + 1, end - space - 1);
            at = end + 1;
        }
    }
    return keys;
}

// A pass runs in a process that starts from the same state, whatever the campaign ran
// before: a fault whose effect depends on where the heap puts things (an overrun into
// whatever lies next) fails the same way in the campaign and alone.
TEST(Campaign, EveryPassStartsFromTheSameState) {
    Rules rules;
    rules.failWhereTheHeapIs = true;
    constexpr long sequences = 6;
    std::vector<CampaignRun> runs = {{0, sequences}};
    for (long s = 0; s < sequences; ++s) runs.push_back({s, 1});
    const std::vector<std::map<long, std::string>> keys = keysFoundApart(rules, runs);
    const std::map<long, std::string>& campaign = keys[0];
    for (long s = 0; s < sequences; ++s) {
        const std::map<long, std::string>& alone = keys[static_cast<size_t>(s) + 1];
        ASSERT_EQ(alone.count(s), 1u) << "sequence " << s;
        EXPECT_EQ(campaign.count(s) ? campaign.at(s) : "", alone.at(s)) << "sequence " << s;
    }
}

// The findings of a campaign of seed 7 with the passes given, all of them shrunk.
std::vector<Finding> findingsWith(const SequencePasses& passes, long sequences) {
    ScratchFolder folder;
    CampaignSettings settings;
    settings.seed = 7;
    settings.sequences = sequences;
    settings.length = 12;
    settings.folder = folder.path();
    std::vector<Finding> found;
    CampaignReports reports;
    reports.note = [](const std::string&) {};
    reports.finding = [&](const Finding& finding) { found.push_back(finding); };
    runCampaign(settings, passes, reports);
    return found;
}

// A pass with a debugger draws its steps and a replay is given them: both put the
// engine's objects in the same places, so that a finding of the pass with a debugger
// that depends on where they lie (an overrun, a use after free) recurs when its steps
// run again, and shrinks.
TEST(Campaign, AFindingOfTheDrawingPassRecursWhenItsStepsRunAgain) {
    const std::vector<Finding> found = findingsWith(drawingPasses(), 3);
    ASSERT_FALSE(found.empty());
    for (const Finding& finding : found) {
        EXPECT_EQ(finding.shrinking.rfind("the finding does not recur", 0), std::string::npos)
            << "sequence " << finding.sequence << ": " << finding.shrinking;
        EXPECT_EQ(finding.steps.size(), 4u) << "sequence " << finding.sequence;
    }
}

struct ReplayCase {
    const char* what;
    Rules rules;
};

// A finding is told by its seed and sequence: the sequence alone finds the same, whatever
// the campaign ran before it in the same process, and the steps printed with it fail the
// same way when they run again.
TEST(Campaign, AFindingsSeedAndSequenceReplayIt) {
    const std::vector<ReplayCase> cases = {
        {"a fault of the sequence's own steps", {true, false, false}},
        {"a fault that needs state an earlier sequence left", {false, true, false}},
        {"a fault that needs state the debugger's pass left", {false, false, true}},
    };
    constexpr long sequences = 8;
    for (const ReplayCase& c : cases) {
        const std::map<long, Finding> campaign = findingsOf(c.rules, 0, sequences);
        for (long s = 0; s < sequences; ++s) {
            const std::map<long, Finding> alone = findingsOf(c.rules, s, 1);
            EXPECT_EQ(campaign.count(s), alone.count(s)) << c.what << ", sequence " << s;
            if (!campaign.count(s) || !alone.count(s)) continue;
            EXPECT_EQ(campaign.at(s).key, alone.at(s).key) << c.what << ", sequence " << s;
        }
        for (const auto& [s, finding] : campaign) {
            if (finding.steps.empty()) continue; // found before, under another sequence
            ScratchFolder folder;
            PassProcesses processes(folder.path(), fakePasses(c.rules));
            EXPECT_EQ(passFailure(processes.replay(finding.steps, finding.withDebugger, nullptr)),
                      finding.key)
                << c.what << ", sequence " << s << ": its printed steps";
        }
    }
    // The poisoned seeds are found, each shrunk to its poisoned step.
    const std::map<long, Finding> poisoned = findingsOf({true, false, false}, 0, sequences);
    EXPECT_FALSE(poisoned.empty());
    for (const auto& [s, finding] : poisoned) {
        ASSERT_EQ(finding.steps.size(), 1u) << "sequence " << s;
        EXPECT_EQ(finding.steps[0].command, poisonedStep);
    }
}

// What a stand-in pass does to the scratch folder, its first step's value, once it has
// found the folder as the campaign wrote it.
enum FolderChange : Word {
    leaveIt,
    writeANewFile,
    changeAFilesBytes,
    deleteAFile,
    makeAFolderInSub,
    replaceSubByAFile
};

// What the current folder holds that differs from the scratch files: "" when nothing.
std::string differenceFromScratchFiles() {
    std::set<std::string> expected = {"sub"};
    for (const ScratchFile& file : scratchFiles()) {
        expected.insert(file.name);
        std::ifstream in(file.name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (!in.is_open() || bytes != file.bytes) return file.name + " differs";
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        if (!expected.count(entry.path().lexically_relative(".").string()))
            return entry.path().string() + " is more";
    return "";
}

SequencePasses folderPasses() {
    SequencePasses passes;
    passes.replay = [](const std::vector<Step>& steps, bool, RunListener& listener) {
        listener.runStarts(false);
        const std::string difference = differenceFromScratchFiles();
        if (!difference.empty()) {
            std::fprintf(stderr, "the folder as the pass found it: %s\n", difference.c_str());
            _exit(1);
        }
        switch (steps.at(0).arguments.at(0).value) {
        case writeANewFile: std::ofstream("new.dat") << "new"; break;
        case changeAFilesBytes: std::ofstream("image.bmp", std::ios::binary) << "BM"; break;
        case deleteAFile: std::filesystem::remove("sound.wav"); break;
        case makeAFolderInSub: std::filesystem::create_directories("sub/a/b"); break;
        case replaceSubByAFile:
            std::filesystem::remove_all("sub");
            std::ofstream("sub") << "a file";
            break;
        default: break;
        }
        listener.runEnds(1);
    };
    return passes;
}

// The names of the entries that the folder's watch has seen changed since it was last
// asked.
std::set<std::string> changesSeen(int watch) {
    std::set<std::string> names;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            names.insert(event->len ? event->name : "");
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    return names;
}

// Every pass finds the scratch folder as the campaign wrote it, whatever a pass before it
// wrote, deleted or made there; only what a pass changed is written again (all of it
// would cost each pass as much as a good part of its steps), and a folder that no pass
// changed is not written at all.
TEST(Campaign, APassFindsTheScratchFolderAsWrittenWhichIsWrittenAgainOnlyWhereChanged) {
    struct ChangeCase {
        const char* what;
        FolderChange change;
        std::set<std::string> restored; // the folder's entries that the pass after it changes
    };
    const std::vector<ChangeCase> cases = {
        {"nothing changed", leaveIt, {}},
        {"a new file", writeANewFile, {"new.dat"}},
        {"a file's bytes changed", changeAFilesBytes, {"image.bmp"}},
        {"a file deleted", deleteAFile, {"sound.wav"}},
        {"a folder made in the subfolder", makeAFolderInSub, {}},
        {"the subfolder replaced by a file", replaceSubByAFile, {"sub"}},
    };
    ScratchFolder folder;
    PassProcesses processes(folder.path(), folderPasses());
    const auto runPass = [&](FolderChange change) {
        const ChildOutcome outcome =
            processes.replay({fakeStep(plainStep, change)}, false, nullptr);
        return passFailure(outcome) + outcome.errors;
    };
    // The forking process writes the folder before it forks its first pass.
    ASSERT_EQ(runPass(leaveIt), "");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.path().c_str(),
                                IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO),
              0);
    for (const ChangeCase& c : cases) {
        EXPECT_EQ(runPass(c.change), "") << c.what;
        changesSeen(watch);
        EXPECT_EQ(runPass(leaveIt), "") << c.what << ": the pass after it";
        EXPECT_EQ(changesSeen(watch), c.restored) << c.what << ": the pass after it";
        EXPECT_EQ(runPass(leaveIt), "") << c.what << ": the pass after that";
        EXPECT_EQ(changesSeen(watch), std::set<std::string>()) << c.what << ": the pass after that";
    }
    close(watch);
}

// The other children of the process that forked this one that sleep, as a pass waiting
// for its work does: the pass before this one, which said its last line and is ending
// while this one runs, does not.
std::string siblings() {
    const std::string parent = std::to_string(getppid());
    std::ifstream children("/proc/" + parent + "/task/" + parent + "/children");
    std::string others;
    for (long pid; children >> pid;) {
        if (pid == getpid()) continue;
        // "<pid> (<name>) <state> ...": the name has no ')' here.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t name = line.rfind(')');
        if (name != std::string::npos && line.compare(name, 3, ") S") == 0)
            others += " " + std::to_string(pid);
    }
    return others;
}

// Stand-ins that tell on standard error their process and the other children of the
// process that forked them, "pass <pid> beside <pids>", once there are any: the process
// that forks the passes makes the next one as soon as this one has its work, and a
// busy machine may take its time (a pass that waits for nothing says so after minutes).
SequencePasses siblingPasses() {
    SequencePasses passes;
    passes.replay = [](const std::vector<Step>&, bool, RunListener& listener) {
        listener.runStarts(false);
        // A pass with a debugger waits beside one without, whatever kind this one is.
        const auto bothWait = [](const std::string& others) {
            return std::count(others.begin(), others.end(), ' ') >= 2;
        };
        std::string others = siblings();
        for (int wait = 0; !bothWait(others) && wait < 12000; ++wait) {
            usleep(10000);
            others = siblings();
        }
        std::fprintf(stderr, "pass %d beside%s\n", static_cast<int>(getpid()), others.c_str());
        listener.runEnds(0);
    };
    return passes;
}

// The next pass is forked while one runs, and waits for its work: the campaign does not
// wait for a fork between its passes.
TEST(Campaign, TheNextPassIsForkedWhileOneRuns) {
    ScratchFolder folder;
    PassProcesses processes(folder.path(), siblingPasses());
    std::string waiting;
    for (int k = 0; k < 4; ++k) {
        const ChildOutcome outcome = processes.replay({fakeStep(plainStep, 0)}, false, nullptr);
        ASSERT_EQ(passFailure(outcome), "") << outcome.errors;
        char pass[32] = "";
        ASSERT_EQ(std::sscanf(outcome.errors.c_str(), "pass %31s beside", pass), 1)
            << outcome.errors;
        const size_t beside = outcome.errors.find(" beside");
        ASSERT_NE(beside, std::string::npos) << outcome.errors;
        if (k > 0) {
            EXPECT_NE((waiting + " ").find(" " + std::string(pass) + " "), std::string::npos)
                << "pass " << k << " is not one of the ones forked before it:" << waiting;
        }
        waiting = outcome.errors.substr(beside + 7, outcome.errors.find('\n') - beside - 7);
        ASSERT_NE(waiting, "") << "pass " << k << ": no pass waits beside it: " << outcome.errors;
    }
}

// A fault in what every pass starts from is a finding: its report, where it came, the
// warm-up's steps that ran; and the campaign ends with it, as no pass can run.
TEST(Campaign, AFaultInTheStartUpIsAFinding) {
    SequencePasses warmUpFails = fakePasses(Rules());
    warmUpFails.warmUp = [](RunListener& listener) {
        listener.runStarts(false);
        listener.stepStarts(0, fakeStep(plainStep, 5));
        listener.stepStarts(1, fakeStep(poisonedStep, 6));
        failAt(6);
    };
    const std::vector<Finding> inWarmUp = findingsWith(warmUpFails, 2);
    ASSERT_EQ(inWarmUp.size(), 1u);
    EXPECT_EQ(inWarmUp[0].key, "undefined behaviour at fake_engine.cpp:6: a planted fault");
    EXPECT_EQ(inWarmUp[0].startUp, "the warm-up of the process that forks the passes, in its "
                                   "step 1 (" +
                                       commandPlans()[poisonedStep].name + ")");
    ASSERT_EQ(inWarmUp[0].steps.size(), 2u);
    EXPECT_EQ(encodeStep(inWarmUp[0].steps[1]), encodeStep(fakeStep(poisonedStep, 6)));
    EXPECT_NE(inWarmUp[0].errors.find("runtime error: a planted fault"), std::string::npos);

    SequencePasses engineStartFails = fakePasses(Rules());
    engineStartFails.started = [](bool, const std::function<GivenPass()>&) -> std::vector<Step> {
        failAt(9);
    };
    const std::vector<Finding> inEngineStart = findingsWith(engineStartFails, 2);
    ASSERT_EQ(inEngineStart.size(), 1u);
    EXPECT_EQ(inEngineStart[0].key, "undefined behaviour at fake_engine.cpp:9: a planted fault");
    EXPECT_EQ(inEngineStart[0].startUp.rfind("the start of a pass's engine", 0), 0u)
        << inEngineStart[0].startUp;
}

// A fault after the warm-up's last step, as its program ends and frees what the steps
// left, is told as such: not as a fault of the step that ran last.
TEST(Campaign, AFaultAsTheWarmUpsProgramEndsIsToldAfterItsLastStep) {
    SequencePasses endFails = fakePasses(Rules());
    endFails.warmUp = [](RunListener& listener) {
        listener.runStarts(false);
        for (int k = 0; k < 3; ++k) listener.stepStarts(k, fakeStep(plainStep, 5));
        listener.runEnds(3);
        failAt(8);
    };
    const std::vector<Finding> found = findingsWith(endFails, 2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].key, "undefined behaviour at fake_engine.cpp:8: a planted fault");
    EXPECT_EQ(found[0].startUp, "the warm-up of the process that forks the passes, as its "
                                "program ended, after its last step, step 2 (" +
                                    commandPlans()[plainStep].name + ")");
    EXPECT_EQ(found[0].steps.size(), 3u);
}

// A hang is named by the command it hung in, not by its place: the replays of its steps,
// which number them anew as steps go, hang the same way.
TEST(Campaign, AHangIsNamedByTheCommandItHungIn) {
    Step cls;
    cls.command = planIndex("Cls");
    for (int index : {7, 212}) {
        ChildOutcome outcome;
        outcome.hung = true;
        outcome.lastLine = "step " + std::to_string(index) + " " + encodeStep(cls);
        EXPECT_EQ(passFailure(outcome), "hang in Cls") << "step " << index;
    }
}

} // namespace
