#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The contents of a named section of this process's own executable file; nothing when
// the file cannot be read or has no such section. The engine keeps its program module
// in a non-loaded section so that it can be swapped with objcopy without relinking.
std::optional<std::vector<uint8_t>> readOwnExecutableSection(const std::string& name);

// The same for any 32-bit ELF file.
std::optional<std::vector<uint8_t>> readElfSection(const std::string& path,
                                                   const std::string& name);
