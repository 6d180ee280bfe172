/* What the engine side of a benchmark needs, written with engine commands only (a program
   module has no C library). The runtime is started as `engine full|quick <results file>`;
   each measured row becomes one line "name<TAB>calls<TAB>milliseconds" of that file, and a
   last line "end" tells the harness that the program ran to its end. */
#pragma once

#include "ember_commands.h"

static int benchResults;
static int benchQuick;

/* Opens the results file named by the command line. */
static inline void benchStart(void) {
    const int blank = Instr(CommandLine(), _ebStrConst(" "), 1);
    benchQuick = _ebStrCompare(Left(CommandLine(), blank - 1), _ebStrConst("quick")) == 0;
    benchResults = WriteFile(Mid(CommandLine(), blank + 1, -1));
    if (!benchResults) RuntimeError(_ebStrConst("cannot write the results file"));
}

/* The count of calls a row makes: tiny in quick mode, which only proves that it runs. */
static inline int benchCount(int full) { return benchQuick ? 2 : full; }

static inline void benchRow(const char* name, int calls, int milliseconds) {
    struct RuntimeString* line = _ebStrConst(name);
    line = _ebStrConcat(line, _ebStrConst("\t"));
    line = _ebStrConcat(line, _ebStrFromInt(calls));
    line = _ebStrConcat(line, _ebStrConst("\t"));
    line = _ebStrConcat(line, _ebStrFromInt(milliseconds));
    WriteLine(benchResults, line);
}

/* Timing of one row named "work @depth": benchBegin starts the clock, benchFinish writes
   the row. */
static int benchStartTime;
static char benchRowName[64];

static inline void benchBegin(void) { benchStartTime = MilliSecs(); }

static inline void benchFinish(const char* work, int depth, int calls) {
    int length = 0;
    while (*work) benchRowName[length++] = *work++;
    benchRowName[length++] = ' ';
    benchRowName[length++] = '@';
    benchRowName[length++] = (char)('0' + depth / 10);
    benchRowName[length++] = (char)('0' + depth % 10);
    benchRowName[length] = 0;
    benchRow(benchRowName, calls, MilliSecs() - benchStartTime);
}

static inline void benchEnd(void) {
    WriteLine(benchResults, _ebStrConst("end"));
    CloseFile(benchResults);
}
