#pragma once

#include "common/settings_keys.h"

#include <array>
#include <cstddef>
#include <optional>

// The pages of the configuration dialog in tab order, with the section each one edits.
namespace settings {

struct DialogPage {
    const char* caption; // as the tab shows it, after one blank
    std::optional<Section> section;
};

inline constexpr std::size_t kPageCount = 10;
inline constexpr std::size_t kAboutPage = 9;

inline const std::array<DialogPage, kPageCount> kDialogPages = {{
    {" General", Section::General},
    {" Camera", Section::Camera},
    {" Lights", Section::Lights},
    {" Textures", Section::Textures},
    {" Tunnel", Section::Tunnel},
    {" Cube", Section::Cube},
    {" Clock", Section::Clock},
    {" Themes", Section::Themes},
    {" Help", std::nullopt},
    {" About", std::nullopt},
}};

} // namespace settings
