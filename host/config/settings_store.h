#pragma once

#include "common/ini_file.h"

#include <string>

class SettingsValues;

enum class SaveOutcome { Saved, FileUnreadable, NotWritten };

// Moves every setting between the settings file and the dialog's texts, one key at a time.
class SettingsStore {
public:
    explicit SettingsStore(std::string settingsFile);

    // Each text becomes what the file holds, or the key's default where the file lacks it.
    void load(SettingsValues& values);
    // Writes every key, changed or not; keys the dialog does not know stay as they are.
    // FileUnreadable, writing nothing, when the file is there but cannot be read (the load
    // then saw only defaults, and the file holds settings that a save would lose).
    // NotWritten when the file could not be written (its folder read-only, the disk full):
    // the writing stops at the first key that fails.
    SaveOutcome save(const SettingsValues& values);

    const std::string& settingsFile() const { return settingsFile_; }

private:
    void enterSection(const char* name, const char*& current);

    std::string settingsFile_;
    cInifile INIfile;
};
