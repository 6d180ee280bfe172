#pragma once

#include <string>

// The scratch folder: the runs' current folder, holding the files of scratchFiles() and
// nothing else. Neither function takes memory from the heap: a pass that writes the
// folder again and one that finds it whole start with the same heap.

// Empties the folder and writes every file into it.
void writeScratchFiles(const std::string& folder);

// Writes the folder again as writeScratchFiles does when it holds anything else than
// the files as they were written (a pass before wrote, deleted, renamed or made one);
// leaves it as it is otherwise. Reading it costs a fraction of writing it.
void restoreScratchFiles(const std::string& folder);
