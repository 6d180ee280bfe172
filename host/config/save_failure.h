#pragma once

#include "config/settings_store.h"

#include <string>

// The message of a save that did not write the file: what went wrong, the file, and what the
// user can do about it.
std::string saveFailure(const SaveResult& result, const std::string& file);
