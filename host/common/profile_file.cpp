/*
 * Reads a file into a ProfileText and turns a successful read into Unreadable when isReadable
 * rejects the text's encoding.
 */
#include "common/profile_file.h"

ProfileFile readProfileFile(const std::string& path) {
    const FileText file = readFileText(path);
    ProfileText text(file.text);
    const bool readable = file.state != FileState::Read || isReadable(text.encoding());
    return {readable ? file.state : FileState::Unreadable, std::move(text)};
}
