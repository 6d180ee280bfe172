#include "common/ini_file.h"

#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr const char* kMissing = nullptr;

// An accessor on Kaleidon.ini in the folder, set to the section and key; the file holds
// fileText first, or does not exist when that is kMissing.
cInifile iniOn(const TempFolder& folder, const char* fileText, const char* section,
               const char* key) {
    const std::string path = folder.file("Kaleidon.ini");
    if (fileText)
        writeFile(path, fileText);
    cInifile ini;
    ini.Path(path);
    ini.Section(section);
    ini.Key(key);
    return ini;
}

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

const std::string kLongValue(300, 'x');
const std::string kLongFile = "[S]\nk=" + kLongValue + "\n";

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
        ReadCase{"LastLineWithoutEnding", "[S]\nk=v", "S", "k", "", "v"},
        ReadCase{"KeyOfAnotherSection", "[A]\nk=1\n[B]\nj=2\n", "B", "k", "d", "d"},
        ReadCase{"KeyBeforeAnySection", "k=1\n[S]\n", "S", "k", "d", "d"},
        ReadCase{"CommentIsNoKey", "[S]\n;k=1\n", "S", ";k", "d", "d"},
        ReadCase{"LongValueWhole", kLongFile.c_str(), "S", "k", "", kLongValue}),
    [](const auto& info) { return std::string(info.param.name); });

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
        WriteCase{"ForeignLinesSurvive", "; note\njunk\n[A]\nnot a key\nx=1\n[Other]\no=1\n", "A",
                  "y", "2", "; note\njunk\n[A]\nnot a key\nx=1\ny=2\n[Other]\no=1\n"},
        WriteCase{"EmptyValueStored", "[A]\na=1\n", "A", "a", "", "[A]\na=\n"},
        WriteCase{"NulCrLfDropped", "[A]\n", "A", "a", std::string("x\0y\r\nz", 6),
                  "[A]\na=xyz\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWrite, FailureOnlyInReturnCode) {
    cInifile ini;
    ini.Path("/nonexistent-folder/Kaleidon.ini");
    ini.Section("A");
    ini.Key("a");
    ini.Value("1");
    EXPECT_EQ(ini.LastReturnCode(), 0);
    EXPECT_FALSE(ini.Success());
}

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
    ini.INISection(std::string("x=1\0y=2\0", 8));
    EXPECT_EQ(text(), "[A]\nx=1\ny=2\n\n[B]\nb=2\n");
    ini.Section("C");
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
