/* What a peer (or an engine driver) needs to take part in a benchmark: it is started as
   `peer full|quick <results file>` and writes the same rows as the engine side, one line
   "name<TAB>calls<TAB>milliseconds" each, then a line "end". */
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static FILE* benchResults;
static int benchQuick;

static inline void benchStart(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s full|quick <results file>\n", argv[0]);
        exit(2);
    }
    benchQuick = strcmp(argv[1], "quick") == 0;
    benchResults = fopen(argv[2], "w");
    if (!benchResults) {
        perror(argv[2]);
        exit(2);
    }
}

static inline int benchCount(int full) { return benchQuick ? 2 : full; }

/* Milliseconds of a monotonic clock. */
static inline double benchNow(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

static inline void benchRow(const char* name, int calls, double milliseconds) {
    fprintf(benchResults, "%s\t%d\t%.3f\n", name, calls, milliseconds);
}

static inline void benchEnd(void) {
    fputs("end\n", benchResults);
    fclose(benchResults);
}
