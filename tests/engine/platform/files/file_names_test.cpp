/*
 * Checks that resolveFileName accepts backslashes and mixed-case names and matches each component
 * against the disk without regard to case. A component that does not exist keeps the case it was
 * given. hasWildcards looks only at the last component.
 */
#include "platform/files/file_names.h"
#include "scratch_folder.h"

#include <filesystem>
#include <string>

namespace {

using FileNames = InScratchFolder;

TEST_F(FileNames, ResolveComponentsWithoutRegardToLetterCase) {
    std::filesystem::create_directories("Data/Levels");
    writeFile("Data/Levels/One.txt", "");
    writeFile("Top.TXT", "");
    struct NameCase {
        const char* given;
        std::string resolved;
    };
    const NameCase cases[] = {
        {"Data/Levels/One.txt", "Data/Levels/One.txt"},
        {"data\\levels\\one.TXT", "Data/Levels/One.txt"},
        {"DATA\\Levels\\new.txt", "Data/Levels/new.txt"}, // a file still to be made keeps its case
        {"data\\missing\\Deep.txt", "Data/missing/Deep.txt"},
        {"top.txt", "Top.TXT"},
        {".\\data\\..\\TOP.txt", "./Data/../Top.TXT"},
        {"data\\", "Data/"},
        {"", ""},
    };
    for (const NameCase& c : cases) EXPECT_EQ(resolveFileName(c.given), c.resolved) << c.given;

    // The scratch path plus a backslash and wrongly cased components comes back with slashes and
    // the case on disk.
    const std::string absolute = folder_.path() + "\\DATA\\levels";
    EXPECT_EQ(resolveFileName(absolute), folder_.path() + "/Data/Levels");
}

TEST(FileNameWildcards, AreSeenOnlyInTheLastComponent) {
    EXPECT_TRUE(hasWildcards("folder\\*.txt"));
    EXPECT_TRUE(hasWildcards("a?c"));
    EXPECT_FALSE(hasWildcards("fo*der/name.txt"));
    EXPECT_FALSE(hasWildcards("plain"));
}

} // namespace
