/*
 * Turns each debugger callback into one line of text appended to events, so that a test can
 * compare the whole sequence against the lines it expects.
 */
#pragma once

#include "core/boundary/debugger.h"

#include <string>
#include <vector>

// Records every call of the debugger interface, in order, as one line each.
class RecordingDebugger final : public Debugger {
public:
    void run() override { events.push_back("run"); }
    void stop() override { events.push_back("stop"); }
    void statement(int position, const char* file) override {
        // The line carries the position and the file, so that a test can check where the program
        // stopped.
        events.push_back("statement " + std::to_string(position) + " " + file);
    }
    void enterFrame(void*, const void*, const char* function) override {
        events.push_back(std::string("enter ") + function);
    }
    void leaveFrame() override { events.push_back("leave"); }
    void log(const char* text) override { events.push_back(std::string("log ") + text); }
    void message(const char* text, bool serious) override {
        // The serious flag picks the prefix, and expectRunsToItsEnd looks for the "error " prefix.
        events.push_back(std::string(serious ? "error " : "info ") + text);
    }
    void system(const void*) override { events.push_back("system"); }

    std::vector<std::string> events;
};
