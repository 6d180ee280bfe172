#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The desktop's display mode, which the renderer takes over when it is told to.
struct DesktopMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
};

// Writes the mode into the settings file's General section, each number with its sign place;
// a file that holds it already, or that cannot be read, is left as it is. So is one whose lock
// another program holds, or that stopWaiting stops waiting for (see saveFileText).
void writeDesktopKeys(const std::string& settingsFile, const DesktopMode& mode,
                      const std::function<bool()>& stopWaiting = {});
