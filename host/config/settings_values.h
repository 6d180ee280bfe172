#pragma once

#include "common/settings_keys.h"

#include <array>
#include <string>
#include <string_view>

// The text of every setting, one per key, exactly as read, typed or chosen: nothing here is
// a number, a flag or a picture.
class SettingsValues {
public:
    std::string& operator[](std::size_t index) { return texts_[index]; }
    const std::string& operator[](std::size_t index) const { return texts_[index]; }

    std::string& text(settings::Section section, std::string_view key);
    const std::string& text(settings::Section section, std::string_view key) const;

    // Puts the defaults of one section back: the work behind a page's "restore defaults".
    void restoreDefaults(settings::Section section);

private:
    std::array<std::string, settings::kKeyCount> texts_;
};
