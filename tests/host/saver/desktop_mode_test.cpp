// The run mode's record of the desktop mode in the settings file, which the renderer is
// started after.
#include "saver/desktop_mode.h"

#include "support/file_events.h"
#include "support/other_user.h"
#include "support/temp_folder.h"
#include "support/utf16_text.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr DesktopMode kMode{1280, 1024, 32};
constexpr const char* kRecorded =
    "DesktopResWidth= 1280\r\nDesktopResHeight= 1024\r\nDesktopResDepth= 32\r\n";

class DesktopKeys : public ::testing::Test {
protected:
    TempFolder folder;
    const std::string path = folder.file("Kaleidon.ini");
};

// Each key read and written on its own made the renderer wait for three reads and three
// replacements of the whole file.
TEST_F(DesktopKeys, TheFileIsReadOnceAndReplacedAtMostOnce) {
    std::string notes = "[Notes]\r\n";
    for (int note = 0; note < 2000; ++note) notes += "note" + std::to_string(note) + "=kept\r\n";
    writeFile(path, "[General]\r\nAA=True\r\n" + notes);
    FolderEvents events(folder.path());

    writeDesktopKeys(path, kMode);
    FolderEvents::Counts counts = events.take("Kaleidon.ini");
    EXPECT_EQ(counts.read, 1);
    EXPECT_EQ(counts.replaced, 1);
    const std::string recorded = "[General]\r\nAA=True\r\n" + std::string(kRecorded) + notes;
    EXPECT_EQ(readFile(path), recorded);
    events.take("Kaleidon.ini"); // the test's own reading

    writeDesktopKeys(path, kMode);
    counts = events.take("Kaleidon.ini");
    EXPECT_EQ(counts.read, 1);
    EXPECT_EQ(counts.replaced, 0) << "the file already held the mode";
    EXPECT_EQ(readFile(path), recorded);
}

TEST_F(DesktopKeys, AFileInAnEncodingThatCannotBeReadIsLeftAlone) {
    const std::string utf32 = utf32Bytes(U"[General]\r\n", ByteOrder::LittleEndian);
    writeFile(path, utf32);
    writeDesktopKeys(path, kMode);
    EXPECT_EQ(readFile(path), utf32);
}

// The settings file beside the program, made writable for its user by the administrator in a
// folder of root's: the renderer read stale values when the keys were not written.
TEST_F(DesktopKeys, AreWrittenIntoTheUsersFileInAFolderOfRoot) {
    if (::geteuid() != kRootUser) GTEST_SKIP() << "the fixture needs a folder of root's";
    ASSERT_TRUE(makeOwned(folder.path(), {kRootUser, kRootUser}, 0755));
    writeFile(path, "[General]\r\n");
    ASSERT_TRUE(makeOwned(path, {kUser, kUser}, 0644));
    EXPECT_EQ(runAsUser(kUser, {},
                        [this] {
                            writeDesktopKeys(path, kMode);
                            return true;
                        }),
              0);
    EXPECT_EQ(readFile(path), "[General]\r\n" + std::string(kRecorded));
}

} // namespace
