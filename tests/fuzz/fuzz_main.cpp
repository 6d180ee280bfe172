// ember_fuzz: random command sequences through the registered handlers, as compiled code
// calls them, against the sanitized engine. Each sequence runs first with a debugger
// attached (freed, foreign and made-up handles included, which must end in the
// debugger's error) and then, the steps that the debugger let through, without one.
//
//   ember_fuzz [--minutes N] [--seed S] [--from N] [--sequences N] [--length N] [--device D]
//              [--coverage] [--shrink-minutes N]
//       --from N starts at sequence N of the seed: with --sequences 1 and the campaign's
//       length and device, it runs a finding's sequence again, alone, as it ran
//       --shrink-minutes N (10 by default) bounds the time that shrinking a finding takes
//       --device gl draws the 3D modes on the GL device (slow under emulation) in place
//       of the null device
//       --coverage ends with a line "coverage: NAME CALLS ACCEPTED" for every command and
//       routine: how often the runs with a debugger called it, and how often it ran without
//       the debugger's error
//   ember_fuzz --soak FRAMES [--device D]   the memory soak
//   ember_fuzz --write-files DIR    the files that sequences read, for a pasted program

#include "campaign.h"
#include "command_plans.h"
#include "memory_soak.h"
#include "null_device.h"
#include "orders.h"
#include "routine_statements.h"
#include "scratch_folder.h"
#include "setups.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Options {
    double minutes = 0;
    uint32_t seed = 0;
    bool seedGiven = false;
    long from = 0;
    long sequences = 0; // 0: as many as the minutes allow
    int length = 500;
    RunDevice device = RunDevice::Null;
    int soakFrames = 0;
    std::string filesFolder;
    bool coverage = false;
    double shrinkMinutes = 10;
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
        else if (arg == "--shrink-minutes")
            options.shrinkMinutes = std::atof(value);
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

// Where a finding came from and how to run it again.
void printOrigin(const Finding& finding, const Options& options, uint32_t seed) {
    const char* const device = options.device == RunDevice::Gl ? " --device gl" : "";
    if (!finding.startUp.empty()) {
        std::printf("  in the campaign's start-up, before any sequence: %s\n",
                    finding.startUp.c_str());
        std::printf("  every campaign starts so: scripts/fuzz --sequences 1%s\n", device);
        return;
    }
    std::printf("  seed %u, sequence %ld, %s, 3D on %s; %zu steps shrunk to %zu\n", seed,
                finding.sequence,
                finding.withDebugger ? "with a debugger attached" : "without a debugger",
                deviceName(options.device), finding.originalLength, finding.steps.size());
    std::printf("  shrinking: %s\n", finding.shrinking.c_str());
    std::printf(
        "  its sequence again: scripts/fuzz --seed %u --from %ld --sequences 1 --length %d%s\n",
        seed, finding.sequence, options.length, device);
}

void printFinding(const Finding& finding, const Options& options, uint32_t seed, int number) {
    std::printf("\nFINDING %d: %s\n", number, finding.key.c_str());
    printOrigin(finding, options, seed);
    std::printf("  what the process said:\n");
    // From the first report of the sanitizer, the heap check or the fault on, past the
    // libraries' chatter.
    size_t first = std::string::npos;
    for (const char* start : {"runtime error:", "ERROR: AddressSanitizer",
                              "unguarded fault:", "free(): ", "malloc(): ", "double free",
                              "corrupted", "guarded block: ", "device: draw"})
        first = std::min(first, finding.errors.find(start));
    const size_t line = first == std::string::npos ? first : finding.errors.rfind('\n', first);
    size_t at = line == std::string::npos ? 0 : line + 1;
    size_t shown = 0;
    while (shown < 24 && at < finding.errors.size()) {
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
    // Named alike in every campaign: a path of another length would give the runs' strings
    // and the heap other sizes than the run that a finding's seed replays.
    std::string folder = std::filesystem::temp_directory_path().string() + "/ember-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::perror("ember_fuzz: the scratch folder");
        return 2;
    }
    CampaignSettings settings;
    settings.shrinkLimit =
        std::chrono::milliseconds(static_cast<long>(options.shrinkMinutes * 60000));
    settings.seed = options.seedGiven ? options.seed : static_cast<uint32_t>(std::time(nullptr));
    settings.from = options.from;
    settings.sequences = options.sequences;
    settings.length = options.length;
    settings.folder = folder;
    const Clock::time_point start = Clock::now();
    if (options.minutes > 0)
        settings.end =
            start + std::chrono::milliseconds(static_cast<long>(options.minutes * 60000));
    std::printf("ember_fuzz: seed %u, %zu commands, sequences of %d steps, 3D on %s\n",
                settings.seed, commandPlans().size(), options.length, deviceName(options.device));
    std::fflush(stdout);

    int findings = 0;
    CampaignReports reports;
    reports.note = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    reports.finding = [&](const Finding& finding) {
        printFinding(finding, options, settings.seed, ++findings);
    };
    CampaignFigures campaign = runCampaign(settings, enginePasses(), reports);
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
                campaign.commands, campaign.sequencesDone, seconds, settings.seed, findings);
    return findings ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ember_fuzz [--minutes N] [--seed S] [--from N] [--sequences N] "
                     "[--length N] [--device null|gl] [--coverage] [--shrink-minutes N] | "
                     "--soak FRAMES [--device null|gl] | "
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
    std::vector<std::string> stale = staleSetupSteps();
    for (const std::string& step : staleOrderSteps()) stale.push_back(step);
    for (const std::string& step : stale)
        std::fprintf(stderr, "ember_fuzz: a setup or an order calls %s, which is not planned so\n",
                     step.c_str());
    if (!stale.empty()) return 2;
    return fuzz(options);
}
