#pragma once

#include "support/child_process.h"
#include "support/temp_folder.h"

#include <string>

// A window manager (openbox) on the given X server while the object lives, managing and
// framing the windows shown there. Its title bars are higher than the room that programs
// usually leave for a frame, so that a window that counts on that room reaches past the screen.
class WindowManager {
public:
    explicit WindowManager(const std::string& display);

private:
    TempFolder configFolder_;
    ChildProcess manager_;
};
