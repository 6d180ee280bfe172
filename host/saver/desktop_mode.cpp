/*
 * Stores the desktop's display mode as the General section's desktop keys, pairing each key with
 * the width, height and colour depth in that order. The file is read once and edited in memory.
 */
#include "saver/desktop_mode.h"

#include "common/number_text.h"
#include "common/profile_file.h"
#include "common/settings_keys.h"

#include <array>

// One read and at most one write, whatever the file's size: the renderer waits for them.
void writeDesktopKeys(const std::string& settingsFile, const DesktopMode& mode,
                      const std::function<bool()>& stopWaiting) {
    ProfileFile file = readProfileFile(settingsFile);
    if (file.state == FileState::Unreadable) return;
    const std::array<std::string, 3> texts = {signedNumberText(mode.width),
                                              signedNumberText(mode.height),
                                              signedNumberText(mode.bitsPerPixel)};
    std::vector<ProfileText::KeyValue> entries;
    for (std::size_t i = 0; i < settings::kDesktopKeys.size(); ++i)
        entries.push_back({settings::kDesktopKeys[i], texts[i]});
    // Comparing the whole text before and after the edit skips the save, and its wait for the
    // lock, when the keys already hold these values.
    const std::string before = file.text.content();
    file.text.setValues(settings::sectionName(settings::Section::General), entries);
    const std::string after = file.text.content();
    if (after != before) saveFileText(settingsFile, after, stopWaiting);
}
