/*
 * Tests the path helpers against a known current folder. fullPathName resolves a path against the
 * current folder by text alone: it accepts both slash kinds and writes forward slashes.
 * folderOfPath and fileOfPath split that full path into the part up to the last separator and the
 * part after it. withTrailingBackslash adds a separator only when one is needed. The fixture makes
 * a fresh folder per test, with a "work" subfolder that it enters, and removes the folder
 * afterwards.
 */
#include "core/files/path_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs each case from a current folder of known name, made and removed by the fixture.
class PathNames : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test name is part of the folder name, so each test gets its own tree.
        base_ = fs::temp_directory_path() / (std::string("ember_paths_") + test);
        fs::create_directories(base_ / "work");
        fs::current_path(base_ / "work");
        // The expected strings are built from base(), so they need the same spelling that
        // fullPathName sees through the current folder.
        base_ = fs::current_path().parent_path(); // as the system spells it
    }
    void TearDown() override {
        // The fixture returns to the earlier folder first, then removes the whole tree.
        fs::current_path(previous_);
        fs::remove_all(base_);
    }

    std::string base() const { return base_.string(); }

    fs::path previous_;
    fs::path base_;
};

// The folders in these paths need not exist. "." and ".." are resolved as text, and ".." above the
// root stays at the root. A path ending in a separator, and the root itself, give an empty folder
// and an empty file name.
TEST_F(PathNames, FullPathsAreMadeLexicallyFromTheCurrentFolder) {
    const std::string work = base() + "/work";
    const struct {
        std::string path, full, folder, file;
    } cases[] = {
        {"a\\b.txt", work + "/a/b.txt", work + "/a/", "b.txt"},
        {"a/b.txt", work + "/a/b.txt", work + "/a/", "b.txt"},
        {"missing\\.\\x\\..\\y.bmp", work + "/missing/y.bmp", work + "/missing/", "y.bmp"},
        {"..\\up.txt", base() + "/up.txt", base() + "/", "up.txt"},
        {".", work, base() + "/", "work"},
        {"sub\\", work + "/sub/", "", ""},
        {"/abs//dir/./f", "/abs/dir/f", "/abs/dir/", "f"},
        {"\\abs\\f", "/abs/f", "/abs/", "f"},
        {"/../../f", "/f", "/", "f"},
        {"/", "/", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fullPathName(c.path), c.full);
        EXPECT_EQ(folderOfPath(c.path), c.folder);
        EXPECT_EQ(fileOfPath(c.path), c.file);
    }
}

TEST_F(PathNames, LongPathsAreNotCut) {
    std::string path;
    // Forty "folderN\" parts make the path well over 300 characters. The full path must still keep
    // the file name intact.
    for (int i = 0; i < 40; ++i) path += "folder" + std::to_string(i) + "\\";
    path += "file.txt";
    const std::string full = fullPathName(path);
    EXPECT_GT(full.size(), 300u);
    EXPECT_EQ(fileOfPath(path), "file.txt");
    EXPECT_EQ(folderOfPath(path) + "file.txt", full);
}

// An empty string stays empty. A string already ending in either slash kind gets nothing added.
TEST(WithTrailingBackslash, AppendsOnlyWhenMissing) {
    EXPECT_EQ(withTrailingBackslash(""), "");
    EXPECT_EQ(withTrailingBackslash("dir"), "dir\\");
    EXPECT_EQ(withTrailingBackslash("dir\\"), "dir\\");
    EXPECT_EQ(withTrailingBackslash("/usr/dir/"), "/usr/dir/");
}

} // namespace
