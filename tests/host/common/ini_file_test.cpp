/*
 * Checks how cInifile reads and writes one key of one section, using the Path, Section, Key and
 * Default setters, Value() to read, Value(text) to write, and Success() to learn how the last
 * write ended. Tables of read and write cases fix the parsing and layout rules. Further tests
 * cover the file system: replacing the file while keeping its mode, writing through symbolic
 * links, leaving alone what cannot be read or may not be written, and UTF-16 and Windows-1252
 * files. The last tests cover key and section deletion, listings and the CLngDefault number
 * conversion.
 */
#include "common/ini_file.h"

#include "support/other_user.h"
#include "support/temp_folder.h"
#include "support/utf16_text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A null file text tells iniOn to create no file.
constexpr const char* kMissing = nullptr;

// An accessor on Kaleidon.ini in the folder, set to the section and key; the file holds
// fileText first, or does not exist when that is kMissing.
cInifile iniOn(const TempFolder& folder, const char* fileText, const char* section,
               const char* key) {
    const std::string path = folder.file("Kaleidon.ini");
    if (fileText) writeFile(path, fileText);
    cInifile ini;
    ini.Path(path);
    ini.Section(section);
    ini.Key(key);
    return ini;
}

// One read: the file text, the section and key asked for, the default set, and the text Value()
// must give.
struct ReadCase {
    const char* name;
    const char* fileText; // kMissing: no file at all
    const char* section;
    const char* key;
    const char* defaultText;
    std::string expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, GivesStoredTextOrDefault) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    cInifile ini = iniOn(folder, c.fileText, c.section, c.key);
    ini.Default(c.defaultText);
    EXPECT_EQ(ini.Value(), c.expected);
}

// A 300-character value checks that long values come back whole rather than cut.
const std::string kLongValue(300, 'x');
const std::string kLongFile = "[S]\nk=" + kLongValue + "\n";

// Rules these cases fix: an empty value is found, not replaced by the default. Names match
// ignoring case, and the first of two equal keys wins. Blanks around names and values are trimmed,
// and only the first '=' splits a line. A lone CR ends a line. Keys before any section header
// belong to no section, and a ';' line is not a key. A UTF-8 byte order mark before the first
// header is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(
        ReadCase{"MissingFile", kMissing, "General", "AA", "False", "False"},
        ReadCase{"MissingSection", "[Camera]\nAA=True\n", "General", "AA", "False", "False"},
        ReadCase{"MissingKey", "[General]\nBB=True\n", "General", "AA", "False", "False"},
        ReadCase{"MissingKeyEmptyDefault", "[General]\n", "General", "AA", "", ""},
        ReadCase{"EmptyValueIsNotMissing", "[General]\nAA=\n", "General", "AA", "False", ""},
        ReadCase{"NamesIgnoreCase", "[GENERAL]\nVSYNC=False\n", "General", "Vsync", "True",
                 "False"},
        ReadCase{"FirstKeyWins", "[S]\nk=1\nK=2\n", "S", "k", "", "1"},
        ReadCase{"BlanksTrimmed", "  [ S ]  \n  k  =  a b  \n", "S", "k", "", "a b"},
        ReadCase{"ValueKeepsLaterEquals", "[S]\nk=a=b\n", "S", "k", "", "a=b"},
        ReadCase{"CrLfLines", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "", "w"},
        ReadCase{"LoneCrLines", "[S]\rk=v\rj=w\r", "S", "j", "", "w"},
        ReadCase{"LoneCrEndsTheLineBeforeACrLf", "[S]\r\nk=v\rj=w\r\n", "S", "k", "", "v"},
        ReadCase{"LastLineWithoutEnding", "[S]\nk=v", "S", "k", "", "v"},
        ReadCase{"KeyOfAnotherSection", "[A]\nk=1\n[B]\nj=2\n", "B", "k", "d", "d"},
        ReadCase{"KeyBeforeAnySection", "k=1\n[S]\n", "S", "k", "d", "d"},
        ReadCase{"CommentIsNoKey", "[S]\n;k=1\n", "S", ";k", "d", "d"},
        ReadCase{"LongValueWhole", kLongFile.c_str(), "S", "k", "", kLongValue},
        ReadCase{"ByteOrderMarkBeforeTheFirstSection", "\xEF\xBB\xBF[General]\r\nAA=True\r\n",
                 "General", "AA", "False", "True"}),
    [](const auto& info) { return std::string(info.param.name); });

// One write: the starting file, the section and key, the value written, and the whole file text
// expected afterwards.
struct WriteCase {
    const char* name;
    const char* fileText; // kMissing: no file at all
    const char* section;
    const char* key;
    std::string value;
    const char* expectedFile;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatItWrites) {
    const WriteCase& c = GetParam();
    TempFolder folder;
    cInifile ini = iniOn(folder, c.fileText, c.section, c.key);
    ini.Value(c.value);
    EXPECT_EQ(readFile(folder.file("Kaleidon.ini")), c.expectedFile);
    EXPECT_TRUE(ini.Success());
}

// Rules these cases fix: a new file gets CRLF line ends. A leading blank in the value is kept. An
// existing key is rewritten where it stands with its own spelling and with the blanks around '='
// dropped. A new key goes after the section's last key, before any blank line. A missing section
// is added at the end after the unterminated last line is ended. Each line keeps its own ending,
// and other lines stay byte for byte. NUL, CR and LF are removed from the value, and a byte order
// mark stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        WriteCase{"NewFile", kMissing, "General", "AA", "True", "[General]\r\nAA=True\r\n"},
        WriteCase{"SignPlaceKept", "[General]\r\n", "General", "DesktopResWidth", " 1280",
                  "[General]\r\nDesktopResWidth= 1280\r\n"},
        WriteCase{"ReplacedInPlaceWithItsSpelling", "[s]\nVSYNC = old\nz=1\n", "S", "Vsync", "new",
                  "[s]\nVSYNC=new\nz=1\n"},
        WriteCase{"NewKeyEndsItsSection", "[A]\na=1\n\n[B]\nb=2\n", "A", "c", "3",
                  "[A]\na=1\nc=3\n\n[B]\nb=2\n"},
        WriteCase{"NewSectionEndsFile", "[A]\na=1", "B", "b", "2", "[A]\na=1\n[B]\nb=2\n"},
        WriteCase{"LineEndingOfTheFile", "[A]\na=1\n", "A", "b", "2", "[A]\na=1\nb=2\n"},
        WriteCase{"LoneCrEndsALine", "[General]\r\nAA=True\rDithering=False\r\n", "General",
                  "Dithering", "True", "[General]\r\nAA=True\rDithering=True\r\n"},
        WriteCase{"LoneCrFile", "[A]\ra=1\r[B]\rb=2\r", "A", "c", "3", "[A]\ra=1\rc=3\r[B]\rb=2\r"},
        WriteCase{"EachLineKeepsItsEnd", "[A]\na=1\r\nb=2\rc=3\n", "A", "b", "4",
                  "[A]\na=1\r\nb=4\rc=3\n"},
        WriteCase{"ForeignLinesSurvive", "; note\njunk\n[A]\nnot a key\nx=1\n[Other]\no=1\n", "A",
                  "y", "2", "; note\njunk\n[A]\nnot a key\nx=1\ny=2\n[Other]\no=1\n"},
        WriteCase{"EmptyValueStored", "[A]\na=1\n", "A", "a", "", "[A]\na=\n"},
        WriteCase{"NulCrLfDropped", "[A]\n", "A", "a", std::string("x\0y\r\nz", 6), "[A]\na=xyz\n"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[General]\r\nAA=True\r\n[B]\r\n", "General",
                  "AA", "False", "\xEF\xBB\xBF[General]\r\nAA=False\r\n[B]\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write into a folder that does not exist returns normally; the failure shows only as a return
// code of 0 and a false Success().
TEST(IniWrite, FailureOnlyInReturnCode) {
    cInifile ini;
    ini.Path("/nonexistent-folder/Kaleidon.ini");
    ini.Section("A");
    ini.Key("a");
    ini.Value("1");
    EXPECT_EQ(ini.LastReturnCode(), 0);
    EXPECT_FALSE(ini.Success());
}

// After the write the file must still have mode 0600, and the folder must hold no other entry, so
// no temporary file is left behind.
TEST(IniWrite, ReplacesTheFileAtomicallyKeepingItsMode) {
    TempFolder folder;
    const std::string path = folder.file("Kaleidon.ini");
    writeFile(path, "[A]\na=1\n");
    ::chmod(path.c_str(), 0600);
    cInifile ini;
    ini.Path(path);
    ini.Section("A");
    ini.Key("a");
    ini.Value("2");

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "the temporary file stays behind";
}

// A settings file kept elsewhere and linked to: the link stays, the file it leads to takes
// the new text.
TEST(IniWrite, WritesThroughSymbolicLinks) {
    // Each case lists links to create as pairs of link path and link text, relative to the folder.
    // A text starting with '@' is made absolute by putting the folder path in place of the '@'.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link, what it holds
        bool fileThere;
    } cases[] = {
        {"Relative", {{"Kaleidon.ini", "store/settings.ini"}}, true},
        {"Absolute", {{"Kaleidon.ini", "@/store/settings.ini"}}, true},
        {"Chain", {{"Kaleidon.ini", "store/link.ini"}, {"store/link.ini", "settings.ini"}}, true},
        {"ToAFileNotYetThere", {{"Kaleidon.ini", "store/settings.ini"}}, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string target = folder.file("store/settings.ini");
        std::filesystem::create_directory(folder.file("store"));
        if (c.fileThere) writeFile(target, "[A]\na=1\n");
        for (const auto& [link, held] : c.links) {
            const std::string text = held[0] == '@' ? folder.path() + held.substr(1) : held;
            std::filesystem::create_symlink(text, folder.file(link));
        }
        cInifile ini;
        ini.Path(folder.file("Kaleidon.ini"));
        ini.Section("A");
        ini.Key("b");
        ini.Value("2");

        EXPECT_TRUE(ini.Success()) << c.name;
        // An existing target keeps its LF endings, while a target created through the link is a
        // new file and gets CRLF.
        EXPECT_EQ(readFile(target), c.fileThere ? "[A]\na=1\nb=2\n" : "[A]\r\nb=2\r\n") << c.name;
        for (const auto& [link, held] : c.links)
            EXPECT_TRUE(std::filesystem::is_symlink(folder.file(link))) << c.name << ": " << link;
        // The store folder should hold the target only, plus the inner link in the chain case, and
        // no temporary file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("store")),
                                std::filesystem::directory_iterator()),
                  c.links.size() == 2 ? 2 : 1)
            << c.name << ": the temporary file stays behind";
    }
}

// What is there but cannot be read stays as it is: taken for an empty file, it would be
// replaced by a file of the one key written.
class IniUnreadable : public ::testing::Test {
protected:
    // Records the entry with lstat, so a link is examined itself and not followed. Then it checks
    // that reading gives the default and that every kind of change fails. Afterwards the entry
    // must have the same inode, mode and size, and the folder must hold nothing new.
    void expectLeftAlone(const char* what) {
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0) << what;
        cInifile ini;
        ini.Path(path);
        ini.Section("A");
        ini.Key("a");
        ini.Default("fallback");
        EXPECT_EQ(ini.Value(), "fallback") << what;
        ini.Value("1");
        EXPECT_FALSE(ini.Success()) << what << ": value";
        ini.INISection("b=2");
        EXPECT_FALSE(ini.Success()) << what << ": section";
        ini.DeleteKey();
        EXPECT_FALSE(ini.Success()) << what << ": deleted key";
        ini.DeleteSection();
        EXPECT_FALSE(ini.Success()) << what << ": deleted section";

        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << what;
        EXPECT_EQ(after.st_ino, before.st_ino) << what;
        EXPECT_EQ(after.st_mode, before.st_mode) << what;
        EXPECT_EQ(after.st_size, before.st_size) << what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << what;
    }

    TempFolder folder;
    const std::string path = folder.file("Kaleidon.ini");
};

// Opening a FIFO for reading blocks until a writer opens it, so this test would hang if the
// accessor tried to read it.
TEST_F(IniUnreadable, AFifoIsLeftAloneAndNeverWaitedFor) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    expectLeftAlone("fifo");
}

TEST_F(IniUnreadable, AFolderIsLeftAlone) {
    std::filesystem::create_directory(path);
    expectLeftAlone("folder");
}

// The link points at its own name, so resolving it loops and no file is ever reached.
TEST_F(IniUnreadable, ALinkThatLeadsToItselfIsLeftAlone) {
    std::filesystem::create_symlink("Kaleidon.ini", path);
    expectLeftAlone("link loop");
}

TEST_F(IniUnreadable, AFileWithoutReadPermissionIsLeftAlone) {
    writeFile(path, "[A]\na=0\nb=0\n");
    ::chmod(path.c_str(), 0200);
    // A privileged user reads the file despite mode 0200, and then the case cannot be shown.
    if (::access(path.c_str(), R_OK) == 0)
        GTEST_SKIP() << "this user reads files whatever their permissions say";
    expectLeftAlone("no read permission");
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(readFile(path), "[A]\na=0\nb=0\n");
}

// Text in a form the host does not read: taken for 8-bit text, it showed no settings, and a
// write appended 8-bit (or UTF-16) lines to it.
TEST_F(IniUnreadable, TextInAnEncodingTheHostDoesNotReadIsLeftAlone) {
    // UTF-32 text, with and without a byte order mark in two byte orders, must be neither read nor
    // rewritten.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Utf32LittleEndian", utf32Bytes(U"[A]\na=1\n", ByteOrder::LittleEndian)},
        {"Utf32BigEndian", utf32Bytes(U"[A]\na=1\n", ByteOrder::BigEndian)},
        {"Utf32WithoutAMark", utf32Bytes(U"[A]\na=1\n", ByteOrder::LittleEndian, Mark::Without)},
    };
    for (const auto& c : cases) {
        writeFile(path, c.bytes);
        expectLeftAlone(c.name);
        EXPECT_EQ(readFile(path), c.bytes) << c.name;
    }
}

// 8-bit text with a few zero bytes is no UTF-16: it stays readable and writable.
TEST(IniZeroBytes, EightBitTextWithZeroBytesStaysEightBitText) {
    TempFolder folder;
    const std::string path = folder.file("Kaleidon.ini");
    // The lengths are given explicitly because the text holds zero bytes: 14 bytes before the
    // write and 18 after it.
    writeFile(path, std::string("[A]\na=1\0\nn=\0x\n", 14));
    cInifile ini;
    ini.Path(path);
    ini.Section("A");
    ini.Key("a");
    // The zero byte after 1 stays part of the value read.
    EXPECT_EQ(ini.Value(), std::string("1\0", 2));
    ini.Key("b");
    ini.Value("2");
    EXPECT_TRUE(ini.Success());
    EXPECT_EQ(readFile(path), std::string("[A]\na=1\0\nn=\0x\nb=2\n", 18));
}

// A file that may not be written is a write that fails: a rename in its folder would replace
// it all the same.
class IniReadOnly : public ::testing::Test {
protected:
    // Every test starts from the same two-line CRLF file.
    void SetUp() override { writeFile(path, kText); }

    // Writes a key as the given user (kRootUser: as this process is) and says how it ended: 0
    // written, 1 refused, 2 the user could not be taken on or could not read the file (a
    // refusal must come from the file's write permission alone).
    int writeAs(uid_t user) {
        return runAsUser(user, {}, [this] {
            cInifile ini;
            ini.Path(path);
            ini.Section("A");
            ini.Key("a");
            // Exiting with 2 separates a user who cannot read the file from a refused write, which
            // must come out as 1.
            if (ini.Value() != "1") ::_exit(2);
            ini.Value("2");
            return ini.Success();
        });
    }

    // An unchanged inode shows that the file was not replaced by a renamed copy, and the single
    // folder entry shows that no temporary file was left.
    void expectUnchanged() {
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(readFile(path), kText);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "a temporary file stays behind";
    }

    static constexpr const char* kText = "[A]\r\na=1\r\n";
    TempFolder folder;
    const std::string path = folder.file("Kaleidon.ini");
    struct stat before {};
};

// Made read-only by its owner: a privileged user, who could write it, leaves it alone too.
TEST_F(IniReadOnly, AFileNobodyMayWriteStaysAsItWas) {
    // With mode 0444 the write must be refused even for the process's own user, privileged or not.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    EXPECT_EQ(writeAs(kRootUser), 1);
    expectUnchanged();
}

TEST_F(IniReadOnly, AFileOnlyItsOwnerMayWriteStaysAsItWasForAnotherUser) {
    // Taking on another user needs root, so the test is skipped otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged user can write as another one";
    // Uid 65534 is taken as a user who does not own the file, which the assertion below checks.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // With the folder open to everyone, the other user could rename a new file over the old one,
    // so only the file's own mode 0644 stands in the way.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_NE(before.st_uid, kNobody);
    EXPECT_EQ(writeAs(kNobody), 1);
    expectUnchanged();
}

// A file saved as "Unicode" by an editor: read as 8-bit text its settings would not be seen,
// and a write would append 8-bit lines to it.
TEST(IniUtf16, ReadsAndWritesTheFileInItsOwnForm) {
    // The path holds a non-ASCII letter and an emoji, which needs a surrogate pair in UTF-16.
    const std::u16string kPicture = u"/home/zoë/Bilder 📷";
    const struct {
        const char* name;
        ByteOrder order;
        Mark mark;
        std::u16string fileText;
        const char* key;
        std::string readBefore; // UTF-8
        std::string written;    // UTF-8
        std::u16string fileAfter;
    } cases[] = {
        {"LittleEndian", ByteOrder::LittleEndian, Mark::With, u"[General]\r\nAA=True\r\n[B]\r\n",
         "AA", "True", "False", u"[General]\r\nAA=False\r\n[B]\r\n"},
        {"BigEndian", ByteOrder::BigEndian, Mark::With, u"[General]\r\nAA=True\r\n[B]\r\n", "AA",
         "True", "False", u"[General]\r\nAA=False\r\n[B]\r\n"},
        {"LittleEndianWithoutAMark", ByteOrder::LittleEndian, Mark::Without,
         u"[General]\r\nAA=True\r\n[B]\r\n", "AA", "True", "False",
         u"[General]\r\nAA=False\r\n[B]\r\n"},
        {"BigEndianWithoutAMark", ByteOrder::BigEndian, Mark::Without, u"[General]\nAA=True\n[B]\n",
         "AA", "True", "False", u"[General]\nAA=False\n[B]\n"},
        {"BeyondAsciiWithoutAMark", ByteOrder::LittleEndian, Mark::Without,
         u"[General]\n; für €\nDir=" + kPicture + u"\n", "Dir", "/home/zoë/Bilder 📷",
         "C:\\Überall 📷", u"[General]\n; für €\nDir=C:\\Überall 📷\n"},
        {"BeyondAscii", ByteOrder::BigEndian, Mark::With,
         u"[General]\n; für €\nDir=" + kPicture + u"\n", "Dir", "/home/zoë/Bilder 📷",
         "C:\\Überall 📷", u"[General]\n; für €\nDir=C:\\Überall 📷\n"},
        {"NewKey", ByteOrder::LittleEndian, Mark::With, u"[General]\r\nx=1\r\n", "Dir", "(none)",
         "/home/zoë/Bilder 📷", u"[General]\r\nx=1\r\nDir=" + kPicture + u"\r\n"},
        // Half of a pair is no character, yet the line it stands on is written back as it was.
        {"UnpairedHalfKept", ByteOrder::LittleEndian, Mark::With, u"[General]\r\nodd=\xD83D!\r\n",
         "AA", "(none)", "True", u"[General]\r\nodd=\xD83D!\r\nAA=True\r\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("Kaleidon.ini");
        // Each case builds the file from UTF-16 text in the given byte order, with or without a
        // mark.
        writeFile(path, utf16Bytes(c.fileText, c.order, c.mark));
        cInifile ini;
        ini.Path(path);
        ini.Section("General");
        ini.Key(c.key);
        ini.Default("(none)");
        // The value read must come back as UTF-8.
        EXPECT_EQ(ini.Value(), c.readBefore) << c.name;
        ini.Value(c.written);
        EXPECT_TRUE(ini.Success()) << c.name;
        // The rewritten file must keep the byte order, the mark or its absence, and every other
        // line.
        EXPECT_EQ(readFile(path), utf16Bytes(c.fileAfter, c.order, c.mark)) << c.name;
        EXPECT_EQ(ini.Value(), c.written) << c.name;
    }
}

// A file carried over from Windows: read as bytes, its names were not found by the names the
// host asks for, and a value written into it was UTF-8 among Windows-1252 lines. Its text is
// read as Windows-1252 and written in it; a character that Windows-1252 lacks is not written.
TEST(IniWindows1252, ReadsAndWritesTheFileInItsOwnEncoding) {
    TempFolder folder;
    const std::string path = folder.file("Kaleidon.ini");
    // The literal is split because the hex escape \xDF would otherwise take the following e as one
    // more hex digit.
    writeFile(path, "[Gr\xF6\xDF"
                    "e]\r\nFarb\xE9=rot\r\n");
    cInifile ini;
    ini.Path(path);
    ini.Section("Größe");
    ini.Key("Farbé");
    EXPECT_EQ(ini.Value(), "rot");
    // Both ü and € exist in Windows-1252, so they are written as the bytes FC and 80 shown below.
    ini.Value("grün €");
    EXPECT_TRUE(ini.Success());
    const std::string written = "[Gr\xF6\xDF"
                                "e]\r\nFarb\xE9=gr\xFCn \x80\r\n";
    EXPECT_EQ(readFile(path), written);
    EXPECT_EQ(ini.Value(), "grün €");

    // The letter ő has no Windows-1252 byte, so the write fails and the file keeps the text from
    // the previous write.
    ini.Value("zöld ő");
    EXPECT_FALSE(ini.Success());
    EXPECT_EQ(readFile(path), written);
}

// Gives each test its own file; tests set the section and key themselves.
class IniFile : public ::testing::Test {
protected:
    void SetUp() override { ini.Path(folder.file("Kaleidon.ini")); }
    void write(const std::string& text) { writeFile(ini.Path(), text); }
    std::string text() const { return readFile(ini.Path()); }

    TempFolder folder;
    cInifile ini;
};

TEST_F(IniFile, DeleteKeyRemovesItsLineOnly) {
    write("[A]\na=1\nb=2\n[B]\na=3\n");
    // Section and key are given in the other case on purpose: matching ignores case, and only the
    // line in [A] goes.
    ini.Section("a");
    ini.Key("A");
    ini.DeleteKey();
    EXPECT_EQ(text(), "[A]\nb=2\n[B]\na=3\n");
    EXPECT_TRUE(ini.Success());
}

TEST_F(IniFile, DeleteSectionRemovesItsKeys) {
    write("[A]\na=1\n[B]\nb=2\n[C]\nc=3\n");
    ini.Section("B");
    ini.DeleteSection();
    EXPECT_EQ(text(), "[A]\na=1\n[C]\nc=3\n");
}

// Listings end each name with a NUL byte. The comment line is not listed, and the empty section B
// still appears among the sections.
TEST_F(IniFile, KeyAndSectionListings) {
    write("[A]\na=1\n; c\nb=2\n[B]\n[C]\nc=1\n");
    ini.Section("A");
    EXPECT_EQ(ini.INISection(), std::string("a\0b\0", 4));
    EXPECT_EQ(ini.Sections(), std::string("A\0B\0C\0", 6));

    std::vector<std::string> names;
    std::int32_t count = -1;
    ini.EnumerateCurrentSection(names, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    ini.EnumerateAllSections(names, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(IniFile, EnumeratingAnEmptyOrMissingSectionGivesNothing) {
    write("[B]\n");
    ini.Default("FAIL"); // listings give the default when there is nothing to list
    // The list is seeded with a stale name and the count with -1, so the test shows that both are
    // overwritten.
    std::vector<std::string> names{"stale"};
    std::int32_t count = -1;
    for (const char* section : {"B", "Missing"}) {
        ini.Section(section);
        ini.EnumerateCurrentSection(names, count);
        EXPECT_EQ(count, 0) << section;
        EXPECT_TRUE(names.empty()) << section;
    }
}

TEST_F(IniFile, AssigningASectionReplacesItsBody) {
    write("[A]\nold=1\n\n[B]\nb=2\n");
    ini.Section("A");
    // The new body is given as NUL-separated lines. It replaces the old key lines and keeps the
    // blank line before [B].
    ini.INISection(std::string("x=1\0y=2\0", 8));
    EXPECT_EQ(text(), "[A]\nx=1\ny=2\n\n[B]\nb=2\n");
    ini.Section("C");
    // A section that does not exist is appended at the end of the file.
    ini.INISection("z=3");
    EXPECT_EQ(text(), "[A]\nx=1\ny=2\n\n[B]\nb=2\n[C]\nz=3\n");
}

struct NumberCase {
    const char* text;
    std::int32_t expected;
};

class CLngDefault : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CLngDefault, ConvertsOrFallsBack) {
    EXPECT_EQ(cInifile::CLngDefault(GetParam().text, -7), GetParam().expected);
}

// Rounding goes to the nearest whole number, and halves go to the even one: 2.5 gives 2, 3.5 gives
// 4, -2.5 gives -2 and .5 gives 0. An exponent is accepted, and so are blanks around the number
// and a leading sign. A value beyond the 32-bit range, an empty text, trailing letters, hex, inf,
// inner blanks, a lone point and an exponent without digits all give the fallback -7.
INSTANTIATE_TEST_SUITE_P(
    Cases, CLngDefault,
    ::testing::Values(NumberCase{"12", 12}, NumberCase{"  12 ", 12}, NumberCase{"+12", 12},
                      NumberCase{"-12", -12}, NumberCase{"2.5", 2}, NumberCase{"3.5", 4},
                      NumberCase{"-2.5", -2}, NumberCase{"2.51", 3}, NumberCase{".5", 0},
                      NumberCase{"1e3", 1000}, NumberCase{"2147483647", 2147483647},
                      NumberCase{"-2147483648", -2147483647 - 1}, NumberCase{"2147483648", -7},
                      NumberCase{"", -7}, NumberCase{"FAIL", -7}, NumberCase{"12abc", -7},
                      NumberCase{"0x10", -7}, NumberCase{"inf", -7}, NumberCase{"1 2", -7},
                      NumberCase{".", -7}, NumberCase{"1e", -7}));

} // namespace
