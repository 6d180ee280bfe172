#pragma once

#include <string>
#include <string_view>

class Messages;

// Asks whether the user's themes and screen shots are to go and, on Yes, deletes them from the
// two folders that the settings file names. Every failure is ignored, file by file.
void deleteThemesRequest(Messages& messages, const std::string& settingsFile);

// Deletes the files of the folder whose names match the pattern ('*' and '?' wildcards, letter
// case not counting). A folder text that is empty or not absolute names no folder: deleting
// there would hit the file-system root or wherever the host happened to be started.
void deleteMatchingFiles(std::string_view folderText, std::string_view pattern);

bool matchesPattern(std::string_view name, std::string_view pattern);
