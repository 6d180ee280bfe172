// The dialog on settings files as users and other programs leave them.
#include "support/dialog_harness.h"

#include <QSignalSpy>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr const char* kErrorTitle = "Kaleidon Configuration Error";

std::size_t filesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

using SettingsFile = DialogTest;

// Replaced through a rename in its folder, a read-only file would take the new settings
// without a word, and keep its read-only mode.
TEST_F(SettingsFile, AReadOnlyFileIsNotReplacedAndTheSaveNamesIt) {
    const std::string text = "[General]\r\nAA=True\r\n; kept as it is\r\n";
    writeSettings(text);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    open();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    click("cmdOK");
    EXPECT_EQ(finished.count(), 0);
    ASSERT_EQ(messages.titles, std::vector<std::string>{kErrorTitle});
    EXPECT_EQ(messages.texts[0].rfind(
                  "The settings could not be saved to the file\r\n\r\n" + path + "\r\n\r\n", 0),
              0u)
        << messages.texts[0];

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(filesIn(folder.path()), 1u) << "a temporary file stays behind";
}

} // namespace
