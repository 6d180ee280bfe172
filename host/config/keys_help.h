/*
 * Holds the fixed table that the Help page shows: headings for its two columns and one key and
 * action per row, in the order the rows appear.
 */
#pragma once

#include <array>

// The keys that the renderer answers to while the screensaver runs, as the Help page lists
// them. The dialog itself answers to none of them.
namespace settings {

// Both texts are shown exactly as written, the key in the first visible column and the action in
// the second.
struct KeyHelp {
    const char* key;
    const char* action;
};

// Used as the header texts of the Help page's table.
inline constexpr const char* kKeyHeading = "Key";
inline constexpr const char* kActionHeading = "Action";

// The count in the type must match the rows: an extra row does not compile, and a missing one
// leaves trailing rows whose pointers are null.
inline constexpr std::array<KeyHelp, 36> kKeysHelp = {{
    {"F1", "Show help"},
    {"F2", "Show / hide FPS display"},
    {"F4", "Enable / Disable random settings"},
    {"F5", "Save current theme"},
    {"F6", "Load random theme"},
    {"F7", "Load theme"},
    {"F8", "Show / hide real time statistics and configuration background"},
    {"F9", "Show / hide configuration settings"},
    {"F10", "Show / hide realtime statistics"},
    {"F11", "Set desktop wallpaper"},
    {"F12", "Take screen shot"},
    {"-", "Decrese speed"},
    {"+", "Increase speed"},
    {"C", "Randomise camera settings"},
    {"H", "Show / hide clock"},
    {"L", "Randomise tunnel settings"},
    {"T", "Randomise tunnel settings"},
    {"V", "Randomise all settings"},
    {"X", "Randomise texture settings"},
    {"I", "Zoom camera in"},
    {"O", "Zoom camera out"},
    {"P", "Pause"},
    {"W", "Enable / disable wireframe mode"},
    {"Left arrow", "Turn camera left (-yaw)"},
    {"Right arrow", "Turn camera right (+yaw)"},
    {"Up arrow", "Turn camera up (-pitch)"},
    {"Down arrow", "Turn camera down (+pitch)"},
    {"1", "Change texture layer 1 (checkers)"},
    {"2", "Hide / show texture layer 2 (lines)"},
    {"3", "Hide / show texture layer 3 (stripes)"},
    {"4", "Hide / show texture layer 4 (dots)"},
    {"5", "Hide / show texture layer 5 (plasma)"},
    {"[", "Reduce maximum visible texture layers"},
    {"]", "Increase maximum visible texture layers"},
    {"Page up", "Show previous configuration page"},
    {"Page down", "Show next configuration page"},
}};

} // namespace settings
