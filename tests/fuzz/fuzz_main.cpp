// ember_fuzz: random command sequences through the registered handlers, as compiled code
// calls them, against the sanitized engine. Each sequence runs first with a debugger
// attached (freed, foreign and made-up handles included, which must end in the
// debugger's error) and then, the steps that the debugger let through, without one.
//
//   ember_fuzz [--minutes N] [--seed S] [--from N] [--sequences N] [--length N] [--device D]
//              [--coverage]
//       --from N starts at sequence N of the seed, to see a finding's sequence again
//       --device gl draws the 3D modes on the GL device (slow under emulation) in place
//       of the null device
//       --coverage ends with a line "coverage: NAME CALLS ACCEPTED" for every command and
//       routine: how often the runs with a debugger called it, and how often it ran without
//       the debugger's error
//   ember_fuzz --soak FRAMES [--device D]   the memory soak
//   ember_fuzz --write-files DIR    the files that sequences read, for a pasted program

#include "child_process.h"
#include "command_plans.h"
#include "memory_soak.h"
#include "null_device.h"
#include "pipe_listener.h"
#include "routine_statements.h"
#include "scratch_files.h"
#include "sequence_run.h"
#include "setups.h"
#include "shrinking.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    double minutes = 0;
    uint32_t seed = 0;
    bool seedGiven = false;
    long from = 0;
    long sequences = 0; // 0: as many as the minutes allow
    int length = 300;
    RunDevice device = RunDevice::Null;
    int soakFrames = 0;
    std::string filesFolder;
    bool coverage = false;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--coverage") {
            options.coverage = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--minutes")
            options.minutes = std::atof(value);
        else if (arg == "--seed") {
            options.seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 0));
            options.seedGiven = true;
        } else if (arg == "--from")
            options.from = std::atol(value);
        else if (arg == "--sequences")
            options.sequences = std::atol(value);
        else if (arg == "--length")
            options.length = std::atoi(value);
        else if (arg == "--device") {
            if (std::string(value) == "gl")
                options.device = RunDevice::Gl;
            else if (std::string(value) != "null")
                return false;
        } else if (arg == "--soak")
            options.soakFrames = std::atoi(value);
        else if (arg == "--write-files")
            options.filesFolder = value;
        else
            return false;
    }
    if (options.minutes <= 0 && options.sequences <= 0) options.minutes = 1;
    return true;
}

uint32_t sequenceSeed(uint32_t seed, long sequence) {
    uint32_t x = seed * 0x9E3779B9u + static_cast<uint32_t>(sequence) * 0x85EBCA6Bu + 1;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

struct Finding {
    std::string key;
    long sequence = 0;
    bool withDebugger = true;
    std::vector<Step> steps;
    std::string errors;
};

// What the driver learns from a worker's lines.
struct Campaign {
    long commands = 0;
    long sequencesDone = 0;
    std::map<std::string, long> deadAccepted;
    std::map<std::string, double> slowSeconds;             // of steps that took over a second
    std::map<std::string, long> endings;                   // runtime errors that ended runs
    std::map<std::string, std::pair<long, long>> coverage; // calls and accepted ones, by name
    // The run in progress: its steps by index, and whether a debugger is attached.
    std::map<int, Step> runSteps;
    bool runWithDebugger = true;
    long sequence = 0;

    void hear(const std::string& line) {
        if (line.rfind("step ", 0) == 0) {
            const size_t space = line.find(' ', 5);
            runSteps[std::stoi(line.substr(5, space - 5))] = decodeStep(line.substr(space + 1));
            ++commands;
        } else if (line.rfind("run ", 0) == 0) {
            runSteps.clear();
            runWithDebugger = line[4] == '1';
        } else if (line.rfind("sequence ", 0) == 0) {
            sequence = std::stol(line.substr(9));
        } else if (line.rfind("done ", 0) == 0) {
            ++sequencesDone;
        } else if (line.rfind("slow ", 0) == 0) {
            const size_t space = line.rfind(' ');
            slowSeconds[line.substr(5, space - 5)] += std::stod(line.substr(space + 1));
        } else if (line.rfind("ended ", 0) == 0) {
            ++endings[line.substr(6)];
        } else if (line.rfind("dead ", 0) == 0) {
            ++deadAccepted[line.substr(5)];
        } else if (line.rfind("covered ", 0) == 0) {
            char name[256];
            long calls = 0, accepted = 0;
            if (std::sscanf(line.c_str() + 8, "%255s %ld %ld", name, &calls, &accepted) == 3) {
                coverage[name].first += calls;
                coverage[name].second += accepted;
            }
        }
    }

    // The steps the failed run had taken, the last one the step it failed in.
    std::vector<Step> failedSteps() const {
        if (runSteps.empty()) return {};
        std::vector<Step> steps(static_cast<size_t>(runSteps.rbegin()->first) + 1);
        std::set<int> missing;
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto found = runSteps.find(static_cast<int>(i));
            if (found == runSteps.end())
                missing.insert(static_cast<int>(i));
            else
                steps[i] = found->second;
        }
        return withoutSteps(steps, missing);
    }
};

// Every command and routine that sequences call, in registration order.
std::vector<std::string> coverageNames() {
    std::vector<std::string> names;
    for (const CommandPlan& plan : commandPlans())
        if (plan.statement < 0) names.push_back(plan.name);
    for (const std::string& routine : routineLinkNames()) names.push_back(routine);
    return names;
}

const char* deviceName(RunDevice device) {
    return device == RunDevice::Gl ? "the GL device" : "the null device";
}

void printFinding(const Finding& finding, size_t originalLength, uint32_t seed, RunDevice device,
                  int number) {
    std::printf("\nFINDING %d: %s\n", number, finding.key.c_str());
    std::printf("  seed %u, sequence %ld, %s, 3D on %s; %zu steps shrunk to %zu\n", seed,
                finding.sequence,
                finding.withDebugger ? "with a debugger attached" : "without a debugger",
                deviceName(device), originalLength, finding.steps.size());
    std::printf("  what the process said:\n");
    // From the report of the sanitizer or the heap check on, past the libraries' chatter.
    size_t at = 0;
    for (const char* start : {"runtime error:", "ERROR: AddressSanitizer",
                              "unguarded fault:", "free(): ", "malloc(): ", "double free",
                              "corrupted", "device: draw"}) {
        const size_t found = finding.errors.find(start);
        if (found != std::string::npos) {
            const size_t line = finding.errors.rfind('\n', found);
            at = line == std::string::npos ? 0 : line + 1;
            break;
        }
    }
    size_t shown = 0;
    while (shown < 20 && at < finding.errors.size()) {
        const size_t end = finding.errors.find('\n', at);
        std::printf("    %s\n", finding.errors.substr(at, end - at).c_str());
        ++shown;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    std::printf("  the program (its files: ember_fuzz --write-files DIR; run it %s):\n%s",
                finding.withDebugger ? "with a debugger" : "without a debugger",
                programText(finding.steps).c_str());
    std::fflush(stdout);
}

int fuzz(const Options& options) {
    const std::string folder =
        std::filesystem::temp_directory_path().string() + "/ember-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const uint32_t seed =
        options.seedGiven ? options.seed : static_cast<uint32_t>(std::time(nullptr));
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        options.minutes > 0
            ? start + std::chrono::milliseconds(static_cast<long>(options.minutes * 60000))
            : Clock::time_point::max();
    const long lastSequence = options.sequences > 0 ? options.from + options.sequences : -1;
    std::printf("ember_fuzz: seed %u, %zu commands, sequences of %d steps, 3D on %s\n", seed,
                commandPlans().size(), options.length, deviceName(options.device));
    std::fflush(stdout);

    Campaign campaign;
    std::set<std::string> keys;
    int findings = 0;
    long next = options.from;
    Clock::time_point nextProgress = start + std::chrono::minutes(1);
    while ((lastSequence < 0 || next < lastSequence) && Clock::now() < end) {
        const long first = next;
        campaign.sequence = first; // a child that dies before its first sequence skips it
        const ChildOutcome outcome = runChild(
            [&](int fd) {
                if (chdir(folder.c_str()) != 0) _exit(98);
                PipeListener listener(fd);
                for (long s = first; (lastSequence < 0 || s < lastSequence) && Clock::now() < end;
                     ++s) {
                    writeScratchFiles(folder);
                    sayLine(fd, "sequence " + std::to_string(s));
                    const std::vector<Step> accepted =
                        runNewSequence(sequenceSeed(seed, s), options.length, end, listener);
                    writeScratchFiles(folder); // as the steps found them
                    runSteps(accepted, false, listener);
                    sayLine(fd, "done " + std::to_string(s));
                }
            },
            180,
            [&](const std::string& line) {
                campaign.hear(line);
                if (Clock::now() > nextProgress) {
                    std::printf("... %ld commands in %ld sequences\n", campaign.commands,
                                campaign.sequencesDone);
                    std::fflush(stdout);
                    nextProgress = Clock::now() + std::chrono::minutes(1);
                }
            });
        next = campaign.sequence + 1;
        const std::string key = failureOf(outcome);
        if (key.empty()) continue;
        Finding finding{key, campaign.sequence, campaign.runWithDebugger, campaign.failedSteps(),
                        outcome.errors};
        if (!keys.insert(key).second) {
            std::printf("again: %s (sequence %ld)\n", key.c_str(), finding.sequence);
            continue;
        }
        const size_t originalLength = finding.steps.size();
        std::printf("found: %s (sequence %ld, %zu steps)\n", key.c_str(), finding.sequence,
                    originalLength);
        std::fflush(stdout);
        // A hang takes minutes to show again: its sequence is printed as it ran.
        if (key.rfind("hang", 0) != 0)
            finding.steps = shrink(finding.steps, finding.withDebugger, key, folder,
                                   Clock::now() + std::chrono::minutes(10));
        printFinding(finding, originalLength, seed, options.device, ++findings);
    }
    std::filesystem::remove_all(folder);

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!campaign.deadAccepted.empty()) {
        std::printf("dead handles that ran without the debugger's error:");
        for (const auto& [command, count] : campaign.deadAccepted)
            std::printf(" %s %ld,", command.c_str(), count);
        std::printf("\n");
    }
    if (!campaign.endings.empty()) {
        std::printf("runs ended by runtime errors:");
        for (const auto& [ending, count] : campaign.endings)
            std::printf(" %s (%ld),", ending.c_str(), count);
        std::printf("\n");
    }
    if (!campaign.slowSeconds.empty()) {
        std::printf("steps slower than a second:");
        for (const auto& [command, total] : campaign.slowSeconds)
            std::printf(" %s %.0f s,", command.c_str(), total);
        std::printf("\n");
    }
    if (options.coverage)
        for (const std::string& name : coverageNames()) {
            const auto& [calls, accepted] = campaign.coverage[name];
            std::printf("coverage: %s %ld %ld\n", name.c_str(), calls, accepted);
        }
    std::printf("ember_fuzz: %ld commands in %ld sequences in %.0f s, seed %u: %d findings\n",
                campaign.commands, campaign.sequencesDone, seconds, seed, findings);
    return findings ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: ember_fuzz [--minutes N] [--seed S] [--from N] [--sequences N] "
            "[--length N] [--device null|gl] [--coverage] | --soak FRAMES [--device null|gl] | "
            "--write-files DIR\n");
        return 2;
    }
    if (!options.filesFolder.empty()) {
        std::filesystem::create_directories(options.filesFolder);
        writeScratchFiles(options.filesFolder);
        return 0;
    }
    chooseDevice(options.device);
    if (options.soakFrames > 0) return runMemorySoak(options.soakFrames);
    // A setup whose steps the registry does not take would make nothing, unseen.
    const std::vector<std::string> stale = staleSetupSteps();
    for (const std::string& step : stale)
        std::fprintf(stderr, "ember_fuzz: a setup calls %s, which is not planned so\n",
                     step.c_str());
    if (!stale.empty()) return 2;
    return fuzz(options);
}
