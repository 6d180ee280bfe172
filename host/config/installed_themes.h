#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The themes of the theme folder: one "<name>.kald" file each, with its preview picture
// "<name>.bmp" beside it. The renderer writes and reads them; the dialog lists, shows and
// deletes them.
struct InstalledTheme {
    std::string name; // the file's name without its extension
    std::string file; // the theme file's full path
};

// The themes of the folder that the setting names: its regular files that are not hidden and
// whose names end in ".kald" (letter case not counting), in the order of their names. The
// renderer's own "KaleidonLast" (in exactly that case) is not listed. No folder, no themes.
std::vector<InstalledTheme> installedThemes(std::string_view folderText);

// The theme's preview picture, found without regard to letter case; none when there is none.
std::optional<std::string> themePreviewFile(const InstalledTheme& theme);

// Deletes the theme file and then its preview picture; whatever fails is left as it is.
void deleteTheme(const InstalledTheme& theme);
