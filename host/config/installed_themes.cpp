/*
 * Finds, lists and deletes theme files in a folder. visibleFiles yields a folder's regular files
 * whose names do not start with a dot, stopping quietly at the first read error. installedThemes
 * keeps the files ending in the theme extension, leaves out the renderer's last-theme file and
 * sorts them with comesBefore; themePreviewFile looks for the matching picture in the theme's own
 * folder, and deleteTheme removes both files.
 */
#include "config/installed_themes.h"

#include "common/host_paths.h"
#include "common/text_utils.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kThemeExtension = ".kald";
constexpr std::string_view kPreviewExtension = ".bmp";
constexpr std::string_view kLastTheme = "KaleidonLast";

// Regular files that are not hidden, by name.
std::vector<fs::path> visibleFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code forms throw nothing; a folder that cannot be opened, or a read that fails
    // midway, ends the loop with the files found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // An entry whose status cannot be read is not taken as a regular file and is skipped.
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        if (name.front() != '.' && fs::is_regular_file(it->status(ignored)))
            files.push_back(it->path());
    }
    return files;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           equalsIgnoringCase(text.substr(text.size() - end.size()), end);
}

bool comesBefore(const InstalledTheme& a, const InstalledTheme& b) {
    const std::string upperA = toUpperAscii(a.name), upperB = toUpperAscii(b.name);
    // Letter case is ignored first and decides only ties: "b" and "B" have the same upper-case
    // form, so the exact names decide, and "B" comes first because upper-case letters sort before
    // lower-case ones in ASCII.
    return upperA != upperB ? upperA < upperB : a.name < b.name;
}

} // namespace

std::vector<InstalledTheme> installedThemes(std::string_view folderText) {
    std::vector<InstalledTheme> themes;
    const auto folder = settingFolder(folderText);
    // Without a folder the list is empty.
    if (!folder) return themes;
    for (const fs::path& file : visibleFiles(*folder)) {
        const std::string fileName = file.filename().string();
        if (!endsWithIgnoringCase(fileName, kThemeExtension)) continue;
        // The extension's own letter case does not matter: "Sun.KALD" gives the name "Sun".
        std::string name = fileName.substr(0, fileName.size() - kThemeExtension.size());
        if (name != kLastTheme) themes.push_back({std::move(name), file.string()});
    }
    std::sort(themes.begin(), themes.end(), comesBefore);
    return themes;
}

std::optional<std::string> themePreviewFile(const InstalledTheme& theme) {
    const fs::path folder = fs::path(theme.file).parent_path();
    const std::string wanted = theme.name + std::string(kPreviewExtension);
    std::optional<std::string> found;
    for (const fs::path& file : visibleFiles(folder)) {
        const std::string name = file.filename().string();
        // An exact match wins at once; otherwise the first match ignoring case, in directory
        // order, is kept.
        if (name == wanted) return file.string();
        if (!found && equalsIgnoringCase(name, wanted)) found = file.string();
    }
    return found;
}

void deleteTheme(const InstalledTheme& theme) {
    const std::optional<std::string> preview = themePreviewFile(theme);
    std::error_code ignored;
    fs::remove(theme.file, ignored);
    // Errors are ignored, so the preview is still tried when the theme file could not be removed.
    if (preview) fs::remove(*preview, ignored);
}
