/*
 * Reads and writes the whole settings file for SettingsStore. load fills every text of a
 * SettingsValues, indexed by its place in settings::settingKeys(). save checks the file's state,
 * its encoding and every value before it changes anything, then rewrites all keys and writes the
 * file back with one call. Both work one section at a time, gathering that section's keys so the
 * profile text is read or set a whole section at once.
 */
#include "config/settings_store.h"

#include "common/profile_file.h"
#include "common/settings_keys.h"
#include "config/settings_values.h"

#include <utility>

SettingsStore::SettingsStore(std::string settingsFile) : settingsFile_(std::move(settingsFile)) {}

// A file that is missing or cannot be read gives every key its default.
void SettingsStore::load(SettingsValues& values) {
    const ProfileFile file = readProfileFile(settingsFile_);
    const ProfileText& text = file.text;
    const auto& keys = settings::settingKeys();
    for (const settings::Section section : settings::kSections) {
        // places[k] is a key's index in settingKeys() and names[k] its name; found[k] is read
        // against places[k], so found must follow the order of names.
        std::vector<std::size_t> places;
        std::vector<std::string_view> names;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].section != section) continue;
            places.push_back(i);
            names.emplace_back(keys[i].name);
        }
        const auto found = text.values(settings::sectionName(section), names);
        for (std::size_t k = 0; k < places.size(); ++k)
            values[places[k]] = found[k].value_or(keys[places[k]].defaultText);
    }
}

// Section by section in file order, the keys of each in the order of a save: a file that lacks
// them gets them in that order.
SaveResult SettingsStore::save(const SettingsValues& values) {
    ProfileFile file = readProfileFile(settingsFile_);
    ProfileText& text = file.text;
    // Every check that can refuse a save comes before the first setValues, so any early return
    // leaves the file exactly as it was read.
    if (!isReadable(text.encoding())) return {SaveOutcome::EncodingUnreadable, text.encoding()};
    if (file.state == FileState::Unreadable) return {SaveOutcome::FileUnreadable, text.encoding()};
    const auto& keys = settings::settingKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (const auto c = firstCharacterNotHeld(values[i], text.encoding()))
            return {SaveOutcome::CharacterNotHeld, text.encoding(), *c, i};
    // Each key is written under savedAs, not name. The order is saveOrder() rather than index
    // order, with one setValues call per section.
    const std::vector<std::size_t> order = settings::saveOrder();
    for (const settings::Section section : settings::kSections) {
        std::vector<ProfileText::KeyValue> entries;
        for (const std::size_t i : order)
            if (keys[i].section == section) entries.push_back({keys[i].savedAs, values[i]});
        text.setValues(settings::sectionName(section), entries);
    }
    switch (saveFileText(settingsFile_, text.content())) {
    case FileWrite::Done: return {SaveOutcome::Saved, text.encoding()};
    case FileWrite::Locked: return {SaveOutcome::Locked, text.encoding()};
    case FileWrite::Failed: break;
    }
    return {SaveOutcome::NotWritten, text.encoding()};
}
