/*
 * Keeps one text per key in a fixed array indexed as settings::settingKeys(). The named accessors
 * find that index through settings::keyIndex, and restoreDefaults copies each matching key's
 * default.
 */
#include "config/settings_values.h"

std::string& SettingsValues::text(settings::Section section, std::string_view key) {
    return texts_[settings::keyIndex(section, key)];
}

const std::string& SettingsValues::text(settings::Section section, std::string_view key) const {
    return texts_[settings::keyIndex(section, key)];
}

void SettingsValues::restoreDefaults(settings::Section section) {
    const auto& keys = settings::settingKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].section == section) texts_[i] = keys[i].defaultText;
}
