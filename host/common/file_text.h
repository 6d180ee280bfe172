#pragma once

#include <optional>
#include <string>

// The whole text of a regular file; none when it is missing or cannot be read.
std::optional<std::string> readFileText(const std::string& path);

// Replaces the file's text through a temporary file beside it and a rename, so that a reader
// (the renderer reads the settings file too) sees the old text or the new one, never a mix.
bool writeFileAtomically(const std::string& path, const std::string& text);
