#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The rules that the settings must meet before they are saved. They are checked on what the
// controls show, which the pages gather here.
struct ValidationInput {
    bool anyTunnelSideTicked = true;
    std::int32_t speedMinimum = 0;
    std::int32_t speedMaximum = 0;
};

struct ValidationProblem {
    const char* page;
    const char* option;
    const char* problem;
};

// Every broken rule, the tunnel sides first, then the speed range.
std::vector<ValidationProblem> validateSettings(const ValidationInput& input);

// The text of the warning that reports one broken rule.
std::string validationMessage(const ValidationProblem& problem);
