#include "saver/delete_themes.h"

#include "common/host_paths.h"
#include "common/host_texts.h"
#include "common/ini_file.h"
#include "common/messages.h"
#include "common/settings_keys.h"
#include "common/text_utils.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

enum class Folder { Themes, Screenshots };

struct DeletionStep {
    Folder folder;
    const char* pattern;
};

// The theme files, their preview pictures and the picture cache of the theme folder, then the
// screen shots and the picture cache of the screen shot folder. The cache needs no attribute
// change before its deletion: a file's own permission bits do not keep it from being removed.
constexpr DeletionStep kDeletionSteps[] = {
    {Folder::Themes, "*.kald"},         {Folder::Themes, "*.bmp"},
    {Folder::Themes, "thumbs.db"},      {Folder::Screenshots, "*.bmp"},
    {Folder::Screenshots, "thumbs.db"},
};

std::string readFolder(const std::string& settingsFile, settings::Section section,
                       const char* key) {
    cInifile ini;
    ini.Path(settingsFile);
    ini.Section(settings::sectionName(section));
    ini.Key(key);
    ini.Default(settings::settingKey(section, key).defaultText);
    return ini.Value();
}

bool equalChars(char a, char b) { return equalsIgnoringCase({&a, 1}, {&b, 1}); }

} // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy matching with one backtrack point, the last '*' seen.
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || equalChars(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

void deleteMatchingFiles(std::string_view folderText, std::string_view pattern) {
    const auto folder = settingFolder(folderText);
    if (!folder) return;
    std::error_code error;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (fs::is_directory(it->symlink_status(ignored))) continue;
        if (matchesPattern(it->path().filename().string(), pattern))
            fs::remove(it->path(), ignored);
    }
}

void deleteThemesRequest(Messages& messages, const std::string& settingsFile) {
    if (!messages.askYesNo(texts::kDeleteThemesTitle, texts::kDeleteThemesQuestion)) return;
    const std::string themes = readFolder(settingsFile, settings::Section::Themes, "Dir");
    const std::string screenshots =
        readFolder(settingsFile, settings::Section::General, "ScreenshotsDir");
    for (const DeletionStep& step : kDeletionSteps)
        deleteMatchingFiles(step.folder == Folder::Themes ? themes : screenshots, step.pattern);
}
