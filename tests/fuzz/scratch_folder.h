#pragma once

#include <string>

// The scratch folder: the runs' current folder, holding the files of scratchFiles() and
// nothing else. Neither function takes memory from the heap: a pass that writes the
// folder again and one that finds it whole start with the same heap.

// Empties the folder and writes every file into it.
void writeScratchFiles(const std::string& folder);

// Brings the folder back to the files as writeScratchFiles wrote them after a pass
// wrote, deleted, renamed or made any: only the entries that differ are removed or
// written again, a pass changing a few files at most. Reading the files costs a fraction
// of writing them all.
void restoreScratchFiles(const std::string& folder);
