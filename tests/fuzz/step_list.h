#pragma once

#include "scratch_files.h"
#include "step.h"

#include <random>
#include <string>
#include <vector>

// Arguments of steps written out by hand: setups, orders and the warm-up.
namespace written {
Argument integer(int value);
Argument real(float value);
Argument text(const std::string& value);
// The result of an earlier step of the same list, by its place among them (from 0).
Argument result(int step);
} // namespace written

// A short list of steps made by hand, drawing its choices from the sequence's random
// numbers. A command that is not planned, or that is given another number of arguments
// than it has, spoils the list: it gives no steps, and tells which.
class StepList {
public:
    explicit StepList(std::mt19937& random) : random_(random) {}

    // Adds a step; gives its place in the list.
    int add(const char* command, std::vector<Argument> arguments);

    int between(int low, int high) {
        return low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1));
    }
    // A width or height from 1 to 130 that is not a multiple of 8.
    int odd();
    // A side of a picture: 16 or an odd one.
    int size() { return between(0, 1) ? 16 : odd(); }
    const std::string& fileOf(FileKind kind);

    std::vector<Step> steps() const { return stale_.empty() ? steps_ : std::vector<Step>(); }
    const std::vector<std::string>& stale() const { return stale_; }

private:
    std::mt19937& random_;
    std::vector<Step> steps_;
    std::vector<std::string> stale_;
};
