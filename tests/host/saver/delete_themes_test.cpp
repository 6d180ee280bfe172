/*
 * Checks the delete-themes request. After a single yes-or-no question, it deletes theme files and
 * preview pictures in the themes folder, and pictures and Thumbs.db caches in the screen shots
 * folder; both folders are read from the settings file. Names are matched against case-insensitive
 * wildcard patterns covering the whole name, so files that only contain a matching part stay.
 * deleteMatchingFiles must not act on folder texts that are empty or relative.
 */
#include "saver/delete_themes.h"

#include "support/recording_messages.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace {

// Every entry in the folder is listed, files and folders alike, so a directory that survives shows
// up too.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class DeleteThemes : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(themes);
        fs::create_directory(screenshots);
        for (const char* name : {"a.kald", "B.KALD", "a.bmp", "C.Bmp", "Thumbs.DB", "notes.txt",
                                 "a.kald.txt", "kald", "bmp.png"})
            writeFile(themes + "/" + name, "x");
        // A directory whose name matches *.bmp must survive, since only files are deleted.
        fs::create_directory(themes + "/folder.bmp");
        // keep.kald shows that .kald files are deleted only from the themes folder.
        for (const char* name : {"shot1.bmp", "SHOT2.BMP", "thumbs.db", "keep.kald", "shot.png"})
            writeFile(screenshots + "/" + name, "x");
    }

    void writeSettings(const std::string& themesDir, const std::string& screenshotsDir) {
        // The screen shots folder is read from [General] and the themes folder from [Themes].
        writeFile(settingsFile, "[General]\nScreenshotsDir=" + screenshotsDir +
                                    "\n[Themes]\nDir=" + themesDir + "\n");
    }

    TempFolder folder;
    RecordingMessages messages;
    const std::string themes = folder.file("themes");
    const std::string screenshots = folder.file("screen shots");
    const std::string settingsFile = folder.file("Kaleidon.ini");
    // Matching leaves names that contain .kald or bmp without ending in that extension, and leaves
    // the directory.
    const std::set<std::string> themesLeft{"notes.txt", "a.kald.txt", "kald", "bmp.png",
                                           "folder.bmp"};
    const std::set<std::string> screenshotsLeft{"keep.kald", "shot.png"};
    const std::set<std::string> allThemes{"a.kald",    "B.KALD",    "a.bmp",      "C.Bmp",
                                          "Thumbs.DB", "notes.txt", "a.kald.txt", "kald",
                                          "bmp.png",   "folder.bmp"};
};

TEST_F(DeleteThemes, YesDeletesThemesPicturesScreenShotsAndCaches) {
    writeSettings(themes, screenshots);
    messages.answers = {true};
    deleteThemesRequest(messages, settingsFile);
    EXPECT_EQ(filesIn(themes), themesLeft);
    EXPECT_EQ(filesIn(screenshots), screenshotsLeft);
    EXPECT_EQ(messages.kinds, std::vector<MessageKind>{MessageKind::Question});
    EXPECT_EQ(messages.titles[0], "Delete all Kaleidon themes and screen shots?");
    // rfind from position 0 checks that the question starts with this text.
    EXPECT_EQ(messages.texts[0].rfind("Do you want to remove all user generated Kaleidon themes "
                                      "and screen shots?\r\n\r\nNB:  ",
                                      0),
              0u);
}

TEST_F(DeleteThemes, NoDeletesNothing) {
    writeSettings(themes, screenshots);
    messages.answers = {false};
    deleteThemesRequest(messages, settingsFile);
    EXPECT_EQ(filesIn(themes), allThemes);
    // All five screen shot files remain.
    EXPECT_EQ(filesIn(screenshots).size(), 5u);
}

TEST_F(DeleteThemes, FolderTextsWithBackslashesAndTrailingSeparator) {
    // Backslashes and a trailing separator must still lead to the same folders.
    writeSettings(themes + "\\", screenshots + "/");
    messages.answers = {true};
    deleteThemesRequest(messages, settingsFile);
    EXPECT_EQ(filesIn(themes), themesLeft);
    EXPECT_EQ(filesIn(screenshots), screenshotsLeft);
}

TEST_F(DeleteThemes, MissingFoldersFailSilently) {
    writeSettings(folder.file("gone"), folder.file("also gone"));
    messages.answers = {true};
    deleteThemesRequest(messages, settingsFile);
    EXPECT_EQ(filesIn(themes), allThemes);
    // A missing folder adds no error message; the question is the only one shown.
    EXPECT_EQ(messages.kinds, std::vector<MessageKind>{MessageKind::Question});
}

// An empty or relative folder text would otherwise reach the file-system root or the folder
// the host was started in.
TEST_F(DeleteThemes, EmptyOrRelativeFolderDeletesNothing) {
    const fs::path startedIn = fs::current_path();
    // Working inside the themes folder means that any relative text acted on would delete the
    // files checked at the end.
    fs::current_path(themes);
    for (const std::string& text : {std::string(), std::string("."), std::string("themes"),
                                    std::string("c:\\program files\\kaleidon\\themes")}) {
        deleteMatchingFiles(text, "*.kald");
        deleteMatchingFiles(text, "*");
    }
    // The working folder is put back before the check.
    fs::current_path(startedIn);
    EXPECT_EQ(filesIn(themes), allThemes);
}

TEST_F(DeleteThemes, NoSettingsFileMeansTheDefaultFolders) {
    // The default folders are Windows paths, which name nothing here: nothing may go.
    messages.answers = {true};
    deleteThemesRequest(messages, settingsFile);
    EXPECT_EQ(filesIn(themes), allThemes);
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

class FilePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FilePattern, MatchesWithoutRegardToCase) {
    EXPECT_EQ(matchesPattern(GetParam().name, GetParam().pattern), GetParam().matches)
        << GetParam().name << " ~ " << GetParam().pattern;
}

// * matches any run of characters, even none (as in ".kald"), ? matches exactly one character, and
// the pattern must cover the whole name.
INSTANTIATE_TEST_SUITE_P(
    Table, FilePattern,
    ::testing::Values(PatternCase{"a.kald", "*.kald", true}, PatternCase{"A.KALD", "*.kald", true},
                      PatternCase{".kald", "*.kald", true},
                      PatternCase{"a.kald.x", "*.kald", false},
                      PatternCase{"akald", "*.kald", false}, PatternCase{"x.y.bmp", "*.bmp", true},
                      PatternCase{"Thumbs.db", "thumbs.db", true},
                      PatternCase{"thumbs.db2", "thumbs.db", false},
                      PatternCase{"abc", "a?c", true}, PatternCase{"ac", "a?c", false},
                      PatternCase{"aXbXc", "a*b*c", true}, PatternCase{"aXbX", "a*b*c", false}));

} // namespace
