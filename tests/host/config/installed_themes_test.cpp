/*
 * Tests installedThemes, themePreviewFile and deleteTheme against real files in a TempFolder. add
 * creates a file whose content is its own name, and names reduces a listing to its theme names in
 * the order returned.
 */
#include "config/installed_themes.h"

#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class InstalledThemes : public ::testing::Test {
protected:
    void add(const std::string& name) { writeFile(folder.file(name), name); }

    std::vector<std::string> names(const std::string& folderText) {
        std::vector<std::string> listed;
        for (const InstalledTheme& theme : installedThemes(folderText))
            listed.push_back(theme.name);
        return listed;
    }

    TempFolder folder;
};

TEST_F(InstalledThemes, ListsTheThemeFilesByNameButNotTheLastThemeOrOtherFiles) {
    for (const char* name : {"b.kald", "a.kald", "KaleidonLast.kald", "kaleidonlast.kald",
                             "Upper.KALD", ".hidden.kald", "a.bmp", "notes.txt", "kald"})
        add(name);
    fs::create_directory(folder.file("folder.kald"));
    // Only regular files ending in .kald, in any case, are listed, by their stem and sorted
    // without regard to case; the last-theme file is dropped only under its exact name, so the
    // lowercase one stays, and dot files, a directory and a bare kald are skipped.
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"a", "b", "kaleidonlast", "Upper"}));
    const std::vector<InstalledTheme> themes = installedThemes(folder.path());
    // The entry keeps the file's real name and case.
    EXPECT_EQ(themes[3].file, folder.file("Upper.KALD"));
}

TEST_F(InstalledThemes, AFolderTextWithBackslashesIsReadAndNoFolderListsNothing) {
    add("a.kald");
    std::string backslashed = folder.path();
    // Swaps every slash for a backslash to show such text still finds the folder.
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_EQ(names(backslashed), std::vector<std::string>{"a"});
    EXPECT_TRUE(names(folder.file("missing")).empty());
    EXPECT_TRUE(names("").empty());
    EXPECT_TRUE(names("c:\\program files\\kaleidon\\themes").empty());
}

TEST_F(InstalledThemes, ThePreviewIsFoundWhateverItsLetterCase) {
    for (const char* name : {"exact.kald", "exact.bmp", "EXACT.BMP", "upper.kald", "Upper.BMP",
                             "none.kald", "hidden.kald", ".hidden.bmp"})
        add(name);
    for (const InstalledTheme& theme : installedThemes(folder.path())) {
        const auto preview = themePreviewFile(theme);
        // For exact both exact.bmp and EXACT.BMP exist and the exact-case one is chosen; upper
        // finds Upper.BMP; none has no bitmap, and hidden's only candidate starts with a dot.
        if (theme.name == "exact")
            EXPECT_EQ(preview, folder.file("exact.bmp"));
        else if (theme.name == "upper")
            EXPECT_EQ(preview, folder.file("Upper.BMP"));
        else
            EXPECT_FALSE(preview) << theme.name;
    }
}

TEST_F(InstalledThemes, DeletingRemovesTheThemeAndItsPreviewOnly) {
    for (const char* name : {"gone.kald", "GONE.bmp", "kept.kald", "kept.bmp", "gone.txt"})
        add(name);
    const std::vector<InstalledTheme> themes = installedThemes(folder.path());
    ASSERT_EQ(themes[0].name, "gone");
    // Removes the .kald file and its preview named in another case, but no other file sharing the
    // stem.
    deleteTheme(themes[0]);
    EXPECT_EQ(names(folder.path()), std::vector<std::string>{"kept"});
    for (const char* name : {"kept.bmp", "gone.txt"})
        EXPECT_TRUE(fileExists(folder.file(name))) << name;
    EXPECT_FALSE(fileExists(folder.file("GONE.bmp")));
    // Deleting again finds nothing and fails quietly.
    deleteTheme(themes[0]);
}

} // namespace
