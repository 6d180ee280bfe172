#pragma once

#include "core/boundary/debugger.h"

#include <functional>
#include <string>
#include <vector>

// Records every debugger call as a line, like RecordingDebugger, and lets a test act
// when the program is suspended or logs a line.
class ScriptedDebugger final : public Debugger {
public:
    void run() override { events.push_back("run"); }
    void stop() override {
        events.push_back("stop");
        if (onStop) onStop();
    }
    void statement(int, const char*) override {}
    void enterFrame(void*, const void*, const char*) override {}
    void leaveFrame() override {}
    void log(const char* text) override {
        events.push_back(std::string("log ") + text);
        if (onLog) onLog(text);
    }
    void message(const char* text, bool serious) override {
        events.push_back(std::string(serious ? "error " : "info ") + text);
    }
    void system(const void*) override {}

    std::function<void()> onStop;
    std::function<void(const std::string&)> onLog;
    std::vector<std::string> events;
};
