/*
 * Checks the control values that the pages gathered against two rules, adding one problem for each
 * broken rule, and builds the warning text for one problem.
 */
#include "config/validation.h"

#include "config/dialog_texts.h"

std::vector<ValidationProblem> validateSettings(const ValidationInput& input) {
    std::vector<ValidationProblem> problems;
    if (!input.anyTunnelSideTicked)
        problems.push_back({texts::kTunnelPageName, texts::kNumberOfSides, texts::kNoSideTicked});
    if (input.speedMinimum > input.speedMaximum)
        problems.push_back(
            {texts::kGeneralPageName, texts::kSpeedRange, texts::kMinimumAboveMaximum});
    return problems;
}

// Lines end in CR LF and the labels line up on tabs: a heading, a blank line, then the TAB and
// Option lines, another blank line and the Problem line.
std::string validationMessage(const ValidationProblem& problem) {
    return std::string(texts::kInvalidConfiguration) + "\r\n\r\n" + "TAB\t:  " + problem.page +
           "\r\n" + "Option\t:  " + problem.option + "\r\n\r\n" + "Problem\t:  " + problem.problem;
}
