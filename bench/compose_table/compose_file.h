/* The user's compose file that both sides read: the locale's own table ("%L") and a number
   of sequences of its own, each of the Compose key and five keypad digits. The engine's
   copy begins with an include of a file that does not exist, a line that the X libraries
   leave out, and that the compose compiler of the peer would refuse the whole file for. */
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The folder that stands for the home folder: the temporary folder. */
static inline const char* composeHome(void) {
    const char* folder = getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

/* Writes the file; its path goes to path. Zero where it cannot be written. */
static inline int writeComposeFile(char* path, size_t size, const char* name, int sequences,
                                   int missingInclude) {
    snprintf(path, size, "%s/%s", composeHome(), name);
    FILE* file = fopen(path, "w");
    if (!file) return 0;
    if (missingInclude) fputs("include \"/nonexistent/folder/Compose\"\n", file);
    fputs("include \"%L\"\n", file);
    for (int k = 0; k < sequences; ++k) {
        fputs("<Multi_key>", file);
        for (int digit = 10000; digit > 0; digit /= 10) fprintf(file, " <KP_%d>", k / digit % 10);
        fprintf(file, " : \"%c\"\n", 'a' + k % 26);
    }
    return fclose(file) == 0;
}

/* The rows, and the sequences of the user's file. */
static const char* const localeRow = "en_US.UTF-8 table";
static const char* const userFileRow = "user file of %L and its own sequences";
static inline int userSequences(int quick) { return quick ? 1000 : 100000; }
