#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The display modes that the resolution list offers, in list order.
namespace settings {

struct ResolutionMode {
    const char* entry; // as the list shows it
    const char* width;
    const char* height;
    const char* depth;
};

inline constexpr std::array<ResolutionMode, 8> kResolutionModes = {{
    {"800 * 600 * 16", "800", "600", "16"},
    {"800 * 600 * 32", "800", "600", "32"},
    {"1024 * 768 * 16", "1024", "768", "16"},
    {"1024 * 768 * 32", "1024", "768", "32"},
    {"1152 * 864 * 16", "1152", "864", "16"},
    {"1152 * 864 * 32", "1152", "864", "32"},
    {"1280 * 1024 * 16", "1280", "1024", "16"},
    {"1280 * 1024 * 32", "1280", "1024", "32"},
}};

// The first mode whose numbers equal the three texts character for character, or the first
// mode of all when none does (" 800" is not "800").
std::size_t resolutionModeFor(std::string_view width, std::string_view height,
                              std::string_view depth);

} // namespace settings
