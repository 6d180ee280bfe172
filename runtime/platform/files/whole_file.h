#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a regular file (nothing else is opened); false when it cannot be read or
// does not fit in memory.
bool readWholeFile(const std::string& hostPath, std::vector<uint8_t>& bytes);
