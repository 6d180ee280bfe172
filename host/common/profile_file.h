#pragma once

#include "common/file_text.h"
#include "common/profile_text.h"

#include <string>

// A profile file as it was read.
struct ProfileFile {
    // Unreadable also for text in a form that the host does not read (text.encoding() names
    // it): like a file that cannot be read, it must not be written, which would replace
    // every setting in it.
    FileState state;
    ProfileText text; // empty unless Read
};

ProfileFile readProfileFile(const std::string& path);
