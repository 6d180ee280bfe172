#pragma once

#include <cstdint>
#include <string>

// Plain operations on host paths; each reports failure by its result.

bool makeFolder(const std::string& hostPath);
bool removeFolder(const std::string& hostPath); // only an empty folder
bool removeFile(const std::string& hostPath);
bool changeFolder(const std::string& hostPath);

// The current folder, or "" when the system cannot tell it.
std::string currentFolder();

enum class FileKind { Missing, File, Folder };
FileKind fileKind(const std::string& hostPath);

// The size of a regular file; -1 when the path is missing or not a file.
int64_t regularFileSize(const std::string& hostPath);

// Copies a regular file over the destination, replacing it. Refuses to copy a file onto
// itself (that would empty it).
bool copyRegularFile(const std::string& from, const std::string& to);

// The path of the first entry (in listing order) of the pattern's folder whose name
// matches the pattern's last component, with * and ? as wildcards and without regard
// to letter case; "" when none does. "*.*" matches every name, as on the systems that
// programs come from.
std::string firstMatchingEntry(const std::string& hostPattern);
