#pragma once

#include "common/settings_lists.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// Every key of the settings file that the configuration dialog reads and writes, with its
// default: the one vocabulary of the dialog, the host's modes and the renderer.
namespace settings {

enum class Section { General, Camera, Cube, Lights, Tunnel, Textures, Clock, Themes };

inline constexpr std::array<Section, 8> kSections = {
    Section::General, Section::Camera,   Section::Cube,  Section::Lights,
    Section::Tunnel,  Section::Textures, Section::Clock, Section::Themes};

enum class ValueForm { Switch, Integer, Colour, Name, Folder, Picture, HostName };

struct SettingKey {
    constexpr SettingKey(Section section, const char* name, const char* defaultText, ValueForm form,
                         const NameList* names = nullptr, const char* savedAs = nullptr,
                         bool savedAheadOfPrevious = false)
        : section(section), name(name), defaultText(defaultText), form(form), names(names),
          savedAs(savedAs ? savedAs : name), savedAheadOfPrevious(savedAheadOfPrevious) {}

    Section section;
    const char* name;        // as loaded
    const char* defaultText; // for a key the file lacks, and for restoring a page's defaults
    ValueForm form;
    const NameList* names;     // the list a Name setting chooses from
    const char* savedAs;       // the spelling a save writes
    bool savedAheadOfPrevious; // a save writes this key before the one listed before it
};

inline constexpr std::size_t kKeyCount = 256;

// In file order: the order of a load, and of a save but for savedAheadOfPrevious.
const std::array<SettingKey, kKeyCount>& settingKeys();

const char* sectionName(Section section);

// The key's place in settingKeys(); the name must be one of the section's keys as loaded.
std::size_t keyIndex(Section section, std::string_view name);
const SettingKey& settingKey(Section section, std::string_view name);

// Places in settingKeys() in the order a save writes them.
std::vector<std::size_t> saveOrder();

// Written by the run mode into the General section before each run; not dialog settings.
inline constexpr std::array<const char*, 3> kDesktopKeys = {"DesktopResWidth", "DesktopResHeight",
                                                            "DesktopResDepth"};

// Stands for the built-in logo picture in place of a picture file's path.
inline constexpr const char* kLogoMarker = "---===< KALEIDON LOGO >===---";

} // namespace settings
