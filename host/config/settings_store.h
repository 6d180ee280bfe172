#pragma once

#include "common/text_encoding.h"

#include <cstddef>
#include <string>

class SettingsValues;

enum class SaveOutcome {
    Saved,
    FileUnreadable,
    EncodingUnreadable,
    CharacterNotHeld,
    Locked,
    NotWritten
};

struct SaveResult {
    SaveOutcome outcome;
    TextEncoding encoding; // the file's, as the save read it
    // CharacterNotHeld: the first such character, and the setting (its place in
    // settings::settingKeys()) that holds it.
    char32_t character = 0;
    std::size_t setting = 0;
};

// Moves every setting between the settings file and the dialog's texts. A load reads the file
// once; a save reads it once and replaces it once, whatever its size.
class SettingsStore {
public:
    explicit SettingsStore(std::string settingsFile);

    // Each text becomes what the file holds, or the key's default where the file lacks it.
    void load(SettingsValues& values);
    // Writes every key, changed or not, into the file as it is at the time of the save; keys
    // the dialog does not know, comments and the file's layout stay as they are.
    // FileUnreadable, writing nothing, when the file is there but cannot be read (the load
    // then saw only defaults, and the file holds settings that a save would lose);
    // EncodingUnreadable, writing nothing, when its text is in a form that the host does not
    // read (UTF-32, for one).
    // CharacterNotHeld, writing nothing, when a setting holds a character that the file's
    // encoding cannot hold (Windows-1252 has 256): the file would be in two encodings.
    // Locked when the file must be written in place and another program holds its lock (see
    // saveFileText), NotWritten when it could not be written (the file read-only, the disk
    // full): the file is then as it was.
    SaveResult save(const SettingsValues& values);

    const std::string& settingsFile() const { return settingsFile_; }

private:
    std::string settingsFile_;
};
