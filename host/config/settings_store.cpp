#include "config/settings_store.h"

#include "common/file_text.h"
#include "common/settings_keys.h"
#include "config/settings_values.h"

#include <cstring>
#include <utility>

SettingsStore::SettingsStore(std::string settingsFile) : settingsFile_(std::move(settingsFile)) {}

// A section is assigned once, when the walk reaches its first key.
void SettingsStore::enterSection(const char* name, const char*& current) {
    if (current && std::strcmp(current, name) == 0) return;
    current = name;
    INIfile.Section(name);
}

void SettingsStore::load(SettingsValues& values) {
    INIfile.Path(settingsFile_);
    const char* section = nullptr;
    const auto& keys = settings::settingKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        enterSection(settings::sectionName(keys[i].section), section);
        INIfile.Key(keys[i].name);
        INIfile.Default(keys[i].defaultText);
        values[i] = INIfile.Value();
    }
}

SaveOutcome SettingsStore::save(const SettingsValues& values) {
    if (readFileText(settingsFile_).state == FileState::Unreadable)
        return SaveOutcome::FileUnreadable;
    INIfile.Path(settingsFile_);
    const char* section = nullptr;
    const auto& keys = settings::settingKeys();
    for (const std::size_t i : settings::saveOrder()) {
        enterSection(settings::sectionName(keys[i].section), section);
        INIfile.Key(keys[i].savedAs);
        INIfile.Value(values[i]);
        if (!INIfile.Success()) return SaveOutcome::NotWritten;
    }
    return SaveOutcome::Saved;
}
