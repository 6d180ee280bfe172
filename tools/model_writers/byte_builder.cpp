/*
 * Writes a byte buffer to a file, replacing any earlier content.
 */
#include "model_writers/byte_builder.h"

#include <fstream>

bool saveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failure while flushing the last bytes count as a failed
    // save.
    file.close();
    return static_cast<bool>(file);
}
