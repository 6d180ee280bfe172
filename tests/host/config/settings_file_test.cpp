// The dialog on settings files as users and other programs leave them.
#include "support/dialog_harness.h"

#include "common/settings_keys.h"
#include "support/file_events.h"
#include "support/lock_holder.h"
#include "support/other_user.h"
#include "support/utf16_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QString>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kErrorTitle = "Kaleidon Configuration Error";

std::size_t keyCount(const ProfileText& text) {
    std::size_t count = 0;
    for (const std::string& section : text.sectionNames()) count += text.keyNames(section).size();
    return count;
}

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

// Each key read or written on its own makes a large file slow to open and very slow to save.
TEST_F(SettingsFile, OpeningReadsTheFileOnceAndASaveReadsAndReplacesItOnce) {
    std::string notes = "[Notes]\r\n";
    constexpr int kNoteCount = 5000;
    for (int note = 0; note < kNoteCount; ++note)
        notes += "note" + std::to_string(note) + " = left here by another program\r\n";
    writeSettings("; the user's own\r\n[General]\r\nAA=True\r\n\r\n" + notes);
    FolderEvents events(folder.path());

    open();
    const FolderEvents::Counts opening = events.take("Kaleidon.ini");
    EXPECT_EQ(opening.read, 1);
    EXPECT_EQ(opening.replaced, 0);
    EXPECT_TRUE(control<QCheckBox>("chkGeneral_AA")->isChecked());

    click("cmdOK");
    const FolderEvents::Counts saving = events.take("Kaleidon.ini");
    EXPECT_EQ(saving.read, 1);
    EXPECT_EQ(saving.replaced, 1);
    EXPECT_TRUE(messages.titles.empty());

    const std::string saved = readFile(path);
    EXPECT_EQ(saved.rfind("; the user's own\r\n[General]\r\nAA=True\r\n", 0), 0u);
    EXPECT_NE(saved.find("\r\n\r\n" + notes), std::string::npos);
    EXPECT_EQ(keyCount(ProfileText(saved)), settings::kKeyCount + kNoteCount);
}

// A file of every key whose lines end in a lone CR, or in each of the three ends in turn: read
// as lines ended by LF alone, its settings were not seen, its keys ran together, and OK
// appended a second copy of every section.
TEST_F(SettingsFile, EveryLineEndIsReadAndAnOkThatChangesNothingLeavesTheFileAsItWas) {
    open();
    control<QCheckBox>("chkGeneral_AA")->click();
    click("cmdOK");
    const std::string withCrLf = readFile(path);
    ASSERT_NE(withCrLf.find("AA=True\r\n"), std::string::npos);
    const struct {
        const char* name;
        std::vector<const char*> ends; // taken by the lines in turn
    } cases[] = {{"lone CR", {"\r"}}, {"every end in turn", {"\r", "\n", "\r\n"}}};
    for (const auto& c : cases) {
        std::string text;
        std::size_t line = 0;
        for (std::size_t at = 0, end = 0; (end = withCrLf.find("\r\n", at)) != std::string::npos;
             at = end + 2)
            text += withCrLf.substr(at, end - at) + c.ends[line++ % c.ends.size()];
        writeSettings(text);
        open();
        EXPECT_TRUE(control<QCheckBox>("chkGeneral_AA")->isChecked()) << c.name;
        click("cmdOK");
        EXPECT_TRUE(messages.titles.empty()) << c.name;
        EXPECT_EQ(readFile(path), text) << c.name;
    }
}

// An editor's "Unicode" save, with a byte-order mark or without. Read as 8-bit text, its
// settings were not seen, and a save appended 8-bit sections to it.
TEST_F(SettingsFile, AUtf16FileIsReadAndWrittenBackInItsOwnForm) {
    for (const auto& [order, mark] : {std::pair{ByteOrder::LittleEndian, Mark::With},
                                      std::pair{ByteOrder::BigEndian, Mark::With},
                                      std::pair{ByteOrder::LittleEndian, Mark::Without},
                                      std::pair{ByteOrder::BigEndian, Mark::Without}}) {
        const std::string name =
            std::string(order == ByteOrder::BigEndian ? "big-endian" : "little-endian") +
            (mark == Mark::With ? " with a mark" : " without a mark");
        writeSettings(utf16Bytes(u"[General]\r\nAA=True\r\nScreenshotsDir=/home/zoë/Bilder 📷\r\n"
                                 u"[Notes]\r\nwho=Zoë\r\n",
                                 order, mark));
        open();
        EXPECT_TRUE(control<QCheckBox>("chkGeneral_AA")->isChecked()) << name;
        EXPECT_EQ(control<QLineEdit>("txtGenral_ScreenshotsDir")->text(),
                  QString::fromUtf8("/home/zoë/Bilder 📷"))
            << name;
        control<QCheckBox>("chkGeneral_Fade")->click();
        click("cmdOK");
        ASSERT_TRUE(messages.titles.empty()) << name;

        const std::string saved = readFile(path);
        ASSERT_EQ(saved.size() % 2, 0u) << name;
        const std::size_t markSize = utf16Bytes(u"", order, mark).size();
        ASSERT_EQ(saved.substr(0, markSize), utf16Bytes(u"", order, mark)) << name;
        ASSERT_EQ(saved.substr(markSize, 2), utf16Bytes(u"[", order, Mark::Without)) << name;
        std::u16string units;
        for (std::size_t at = markSize; at < saved.size(); at += 2) {
            const auto first = static_cast<unsigned char>(saved[at]);
            const auto second = static_cast<unsigned char>(saved[at + 1]);
            units += static_cast<char16_t>(order == ByteOrder::BigEndian ? first << 8 | second
                                                                         : second << 8 | first);
        }
        const ProfileText text(
            QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toStdString());
        EXPECT_EQ(text.sectionNames(),
                  (std::vector<std::string>{"General", "Notes", "Camera", "Cube", "Lights",
                                            "Tunnel", "Textures", "Clock", "Themes"}))
            << name;
        EXPECT_EQ(keyCount(text), settings::kKeyCount + 1) << name;
        EXPECT_EQ(text.value("General", "AA"), "True") << name;
        EXPECT_EQ(text.value("General", "Fade"), "False") << name;
        EXPECT_EQ(text.value("General", "ScreenshotsDir"), "/home/zoë/Bilder 📷") << name;
        EXPECT_EQ(text.value("Notes", "who"), "Zoë") << name;
    }
}

// A text encoding the host does not read: its sections were taken for none, and a save
// appended sections in another encoding, leaving the file readable in none.
TEST_F(SettingsFile, AFileInAnEncodingThatCannotBeReadIsNotWrittenAndTheSaveNamesIt) {
    const std::u32string kText = U"[General]\r\nAA=True\r\n";
    const struct {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"UTF-32 (little-endian)", utf32Bytes(kText, ByteOrder::LittleEndian)},
        {"UTF-32 (big-endian)", utf32Bytes(kText, ByteOrder::BigEndian)},
        {"an unknown encoding", utf32Bytes(kText, ByteOrder::BigEndian, Mark::Without)},
    };
    for (const auto& c : cases) {
        writeSettings(c.bytes);
        messages.titles.clear();
        messages.texts.clear();
        open();
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        click("cmdOK");
        EXPECT_EQ(finished.count(), 0) << c.encoding;
        ASSERT_EQ(messages.titles, std::vector<std::string>{kErrorTitle}) << c.encoding;
        EXPECT_EQ(messages.texts[0].rfind(std::string("The settings file is in ") + c.encoding +
                                              ", which cannot be read, so nothing was saved to "
                                              "it\r\n\r\n" +
                                              path + "\r\n\r\n",
                                          0),
                  0u)
            << messages.texts[0];
        EXPECT_EQ(readFile(path), c.bytes) << c.encoding;
        EXPECT_EQ(filesIn(folder.path()), 1u) << c.encoding;
    }
}

// The user adds "ü" to the time server of a file carried over from Windows and presses OK: the
// line was written in UTF-8, even its old "ü" re-encoded, while every other line stayed
// Windows-1252. An edited value is written in the file's own encoding, whichever that is.
TEST_F(SettingsFile, AnEditedValueIsWrittenInTheFilesOwnEncoding) {
    const struct {
        const char* name;
        std::string before;
        std::string start; // of the saved file, through the edited line
    } cases[] = {
        {"Windows-1252",
         "[Gr\xF6\xDF"
         "e]\r\nFarb\xE9=rot\r\n[Clock]\r\nSyncServer=zeit.b\xFC"
         "cher.de\r\n",
         "[Gr\xF6\xDF"
         "e]\r\nFarb\xE9=rot\r\n[Clock]\r\nSyncServer=zeit.b\xFC"
         "cher.de\xFC\r\n"},
        {"UTF-8 without a mark", "[Größe]\nFarbé=rot\n[Clock]\nSyncServer=zeit.bücher.de\n",
         "[Größe]\nFarbé=rot\n[Clock]\nSyncServer=zeit.bücher.deü\n"},
        {"UTF-8 with a mark and CR LF",
         "\xEF\xBB\xBF[Größe]\r\nFarbé=rot\r\n[Clock]\r\nSyncServer=zeit.bücher.de\r\n",
         "\xEF\xBB\xBF[Größe]\r\nFarbé=rot\r\n[Clock]\r\nSyncServer=zeit.bücher.deü\r\n"},
        {"UTF-16 (big-endian) with lone CR",
         utf16Bytes(u"[Größe]\rFarbé=rot\r[Clock]\rSyncServer=zeit.bücher.de\r",
                    ByteOrder::BigEndian),
         utf16Bytes(u"[Größe]\rFarbé=rot\r[Clock]\rSyncServer=zeit.bücher.deü\r",
                    ByteOrder::BigEndian)},
        {"UTF-16 (little-endian) without a mark",
         utf16Bytes(u"[Größe]\r\nFarbé=rot\r\n[Clock]\r\nSyncServer=zeit.bücher.de\r\n",
                    ByteOrder::LittleEndian, Mark::Without),
         utf16Bytes(u"[Größe]\r\nFarbé=rot\r\n[Clock]\r\nSyncServer=zeit.bücher.deü\r\n",
                    ByteOrder::LittleEndian, Mark::Without)},
    };
    for (const auto& c : cases) {
        writeSettings(c.before);
        open();
        auto* box = control<QLineEdit>("txtClock_SyncServer");
        EXPECT_EQ(box->text(), QString::fromUtf8("zeit.bücher.de")) << c.name;
        box->setText(box->text() + QString::fromUtf8("ü"));
        click("cmdOK");
        EXPECT_TRUE(messages.titles.empty()) << c.name;
        const std::string saved = readFile(path);
        EXPECT_EQ(saved.substr(0, c.start.size()), c.start) << c.name;
        const ProfileText text(saved);
        EXPECT_EQ(text.encoding(), ProfileText(c.before).encoding()) << c.name;
        EXPECT_EQ(keyCount(text), settings::kKeyCount + 1) << c.name;
    }
}

// A character that Windows-1252 lacks has no place in a file in it: written in UTF-8, it put
// the file in two encodings. The save names it and the setting, and writes nothing.
TEST_F(SettingsFile, ACharacterTheFilesEncodingLacksIsRefusedByName) {
    const std::string text = "[Clock]\r\nSyncServer=zeit.b\xFC"
                             "cher.de\r\n";
    writeSettings(text);
    open();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    auto* box = control<QLineEdit>("txtClock_SyncServer");
    box->setText(QString::fromUtf8("zeit.bőcher.de"));
    click("cmdOK");
    EXPECT_EQ(finished.count(), 0);
    ASSERT_EQ(messages.titles, std::vector<std::string>{kErrorTitle});
    EXPECT_EQ(messages.texts[0].rfind("The setting Clock/SyncServer holds \"ő\" (U+0151), a "
                                      "character that Windows-1252, the encoding of the settings "
                                      "file, does not have, so nothing was saved to it\r\n\r\n" +
                                          path + "\r\n\r\n",
                                      0),
              0u)
        << messages.texts[0];
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(filesIn(folder.path()), 1u) << "a temporary file stays behind";

    box->setText(QString::fromUtf8("zeit.bücher.de €"));
    click("cmdOK");
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(messages.titles.size(), 1u);
    EXPECT_EQ(readFile(path).rfind("[Clock]\r\nSyncServer=zeit.b\xFC"
                                   "cher.de \x80\r\n",
                                   0),
              0u);
}

// Another program's lock on the file, of either kind that programs take, is reported as a
// save that wrote nothing, and the dialog stays open for another try. Written in place (the
// user's file in a folder of root's), the save waited for a flock for as long as it was kept,
// and the dialog froze; a record lock (fcntl, lockf) it did not see at all, and OK closed the
// dialog with the file written under the lock; nor did it see any lock on a file that it
// replaced (root's own).
TEST_F(SettingsFile, AFileAnotherProgramKeepsLockedIsReportedAndNotWritten) {
    if (::geteuid() != kRootUser) GTEST_SKIP() << "the fixture saves as another user";
    const struct {
        LockKind kind;
        bool inPlace; // saved as the user, else as root
    } cases[] = {
        {LockKind::FlockShared, true},  {LockKind::RecordRead, true},
        {LockKind::RecordWrite, true},  {LockKind::OpenFileWrite, true},
        {LockKind::FlockShared, false}, {LockKind::RecordWrite, false},
    };
    const std::string text = "[General]\r\nAA=True\r\n";
    ASSERT_TRUE(makeOwned(folder.path(), {kRootUser, kRootUser}, 0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(lockKindName(c.kind)) + (c.inPlace ? ", in place" : ", replaced"));
        writeSettings(text);
        ASSERT_TRUE(makeOwned(path, {c.inPlace ? kUser : kRootUser, kUser}, 0644));
        messages = RecordingMessages();
        LockHolder holder(path, c.kind);
        ASSERT_TRUE(holder.holding());
        const auto clickAsTheSaver = [&](const char* button) {
            const ActingAs user(c.inPlace ? kUser : kRootUser);
            ASSERT_TRUE(user.acting());
            click(button);
        };

        open();
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        clickAsTheSaver("cmdOK");
        EXPECT_EQ(finished.count(), 0);
        ASSERT_EQ(messages.titles, std::vector<std::string>{kErrorTitle});
        EXPECT_EQ(messages.texts[0].rfind("Another program holds a lock on the settings file, so "
                                          "nothing was saved to it\r\n\r\n" +
                                              path + "\r\n\r\n",
                                          0),
                  0u)
            << messages.texts[0];
        EXPECT_EQ(readFile(path), text);

        holder.release();
        clickAsTheSaver("cmdOK");
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(messages.titles.size(), 1u);
        EXPECT_EQ(keyCount(ProfileText(readFile(path))), settings::kKeyCount);
    }
}

} // namespace
