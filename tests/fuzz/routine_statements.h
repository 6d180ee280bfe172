#pragma once

#include "command_plans.h"
#include "step.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

// Statements of a small compiled program: its strings, arrays, Type objects and Data go
// through the engine's internal routines, called in the order and with the checks that
// compiled code makes around them (null objects, array and vector bounds). The program's
// records (string and object variables, arrays, two Types, vectors, a Data block) are
// the fuzzer's own, laid out as a compiled module lays them out. Input events pushed into
// the window's event queue are statements too, so that a shrunk sequence has them.
//
// A statement's arguments are values (variable numbers, indices, numbers) and texts, so
// that it means the same whatever the steps before it.

// The statements as plans, appended to the commands' ones.
void appendStatementPlans(std::vector<CommandPlan>& plans);

// A new step of the statement, drawn to suit the program's records as they are now.
Step drawStatement(int command, std::mt19937& random);

// Runs the step's statement: a runtime error of a routine leaves it halfway, as it
// leaves compiled code.
void runStatement(const Step& step);

// The routines that the statement running now has called, by link name, each with
// whether it returned (false for one that left with a runtime error).
void forgetRoutineCalls();
const std::vector<std::pair<const char*, bool>>& routineCalls();

// A run's program starts with its records empty, its arrays dimensioned and its Data
// restored, and ends releasing whatever they hold.
void startProgramRecords();
void endProgramRecords();

// Every internal routine that statements call, by link name.
std::vector<std::string> routineLinkNames();

// The C text of the records and of the program's first lines, and of one statement.
std::string programRecordsText();
std::string programStartText();
std::string statementText(const Step& step);
