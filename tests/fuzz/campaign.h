#pragma once

#include "sequence_run.h"
#include "step.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A campaign: the sequences of one seed, run in child processes, each new finding shrunk.
// The driver (fuzz_main.cpp) prints what it is told.

using Clock = std::chrono::steady_clock;

// The seed that sequence number `sequence` of a campaign is drawn from.
uint32_t sequenceSeed(uint32_t seed, long sequence);

struct CampaignSettings {
    uint32_t seed = 0;
    long from = 0;      // the first sequence
    long sequences = 0; // how many; 0: as many as the time allows
    int length = 500;
    Clock::time_point end = Clock::time_point::max();
    Clock::duration shrinkLimit = std::chrono::minutes(10);
    std::string folder; // the scratch folder, the runs' current folder
};

struct Finding {
    std::string key;
    // Where in the campaign's start-up, before any sequence, it failed ("the warm-up ...,
    // in its step 3 (LoadFont)", say); empty for a sequence's finding.
    std::string startUp;
    long sequence = 0;
    bool withDebugger = true;
    size_t originalLength = 0; // the steps of the run that failed, up to the failing one
    std::vector<Step> steps;   // as few of them as still fail the same way
    std::string shrinking;     // how shrinking them ended
    std::string errors;        // what the process wrote to standard error
};

// What the campaign learns from its children's lines.
struct CampaignFigures {
    long commands = 0;
    long sequencesDone = 0;
    std::map<std::string, long> deadAccepted;
    std::map<std::string, double> slowSeconds;             // of steps that took over a second
    std::map<std::string, long> endings;                   // runtime errors that ended runs
    std::map<std::string, std::pair<long, long>> coverage; // calls and accepted ones, by name
};

struct CampaignReports {
    std::function<void(const std::string& line)> note; // progress, findings as they come
    std::function<void(const Finding&)> finding;       // each new finding, once shrunk
};

CampaignFigures runCampaign(const CampaignSettings& settings, const SequencePasses& passes,
                            const CampaignReports& reports);
