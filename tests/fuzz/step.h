#pragma once

#include "routine_call.h"

#include <set>
#include <string>
#include <vector>

// One command call of a sequence, with arguments that name where each value comes from,
// so that a sequence with steps dropped can be run again: a handle is the result of an
// earlier step, whatever address it has in this run.
struct Argument {
    enum class Source { Value, Result, Text };
    Source source = Source::Value;
    Word value = 0;    // Value: an int or a float's bits
    int step = -1;     // Result: the index of the step that gave it
    std::string text;  // Text
    bool dead = false; // a freed, foreign or made-up handle, passed on purpose
};

struct Step {
    int command = -1; // index into commandPlans()
    std::vector<Argument> arguments;

    bool passesDeadHandle() const;
};

// One line of printable characters, and back.
std::string encodeStep(const Step& step);
Step decodeStep(const std::string& line);

// The steps without the dropped ones and every step that uses a result of a dropped one
// (and so on), their references renumbered.
std::vector<Step> withoutSteps(const std::vector<Step>& steps, const std::set<int>& dropped);

// C literals of a text, a float's bits and an int.
std::string cString(const std::string& text);
std::string cFloat(Word bits);
std::string cInteger(Word bits);

// The steps as a C program for the engine's command header, ready to paste into a test.
std::string programText(const std::vector<Step>& steps);
