/*
 * Builds hand-written steps. The `written` helpers make arguments: an integer, a float's bits,
 * text, or an earlier step's result. `add` looks up each command's plan and notes a stale entry
 * for an unplanned command or a wrong argument count. The size and file helpers draw from the
 * sequence's shared generator.
 */
#include "step_list.h"

#include "argument_values.h"
#include "command_plans.h"

#include <cstring>

namespace written {

Argument integer(int value) {
    Argument a;
    a.value = static_cast<Word>(value);
    return a;
}

Argument real(float value) {
    Argument a;
    // Copies the float's bit pattern into the word rather than converting its value, so 1.5f does
    // not become 1.
    std::memcpy(&a.value, &value, sizeof value);
    return a;
}

Argument text(const std::string& value) {
    Argument a;
    a.source = Argument::Source::Text;
    a.text = value;
    return a;
}

Argument result(int step) {
    Argument a;
    a.source = Argument::Source::Result;
    a.step = step;
    return a;
}

} // namespace written

int StepList::add(const char* command, std::vector<Argument> arguments) {
    Step step;
    step.command = planIndex(command);
    step.arguments = std::move(arguments);
    // A statement's arguments are its own (routine_statements.h): only a command's count
    // is known.
    if (step.command < 0 || (commandPlans()[static_cast<size_t>(step.command)].statement < 0 &&
                             commandPlans()[static_cast<size_t>(step.command)].parameters.size() !=
                                 step.arguments.size()))
        stale_.push_back(std::string(command) + " with " + std::to_string(step.arguments.size()) +
                         " arguments");
    // A stale step is still appended, so the places given back stay in order; `steps()` then gives
    // nothing.
    steps_.push_back(step);
    // The place counts from 0, as `result` expects.
    return static_cast<int>(steps_.size()) - 1;
}

int StepList::odd() { return oddSize(random_); }

const std::string& StepList::fileOf(FileKind kind) {
    const auto& names = fileNames(kind);
    // The modulo picks a name; `fileNames(kind)` must not be empty.
    return names[random_() % names.size()];
}
