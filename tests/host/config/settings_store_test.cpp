/*
 * Checks SettingsStore loading and saving a file at a temporary path, and SettingsValues as the
 * in-memory table. Position i of that table pairs with settingKeys()[i]. Loading fills keys the
 * file lacks with their defaults and leaves a missing file uncreated. Saving merges into the
 * existing text, keeping foreign sections and key spellings, and reports what happened through its
 * outcome. restoreDefaults is checked per section against a load of nothing.
 */
#include "config/settings_store.h"
#include "config/settings_values.h"

#include "common/profile_text.h"

#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using settings::Section;
namespace fs = std::filesystem;

namespace {

// Restoring every section gives the table a load of a missing file is expected to equal.
SettingsValues allDefaults() {
    SettingsValues values;
    for (const Section section : settings::kSections) values.restoreDefaults(section);
    return values;
}

// Each helper builds a fresh SettingsStore for the same path, so only the file carries state
// between a load and a save. folder is declared before path because path's initializer calls
// folder.file.
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsValues load() {
        SettingsValues values;
        SettingsStore(path).load(values);
        return values;
    }
    SaveOutcome save(const SettingsValues& values) {
        return SettingsStore(path).save(values).outcome;
    }

    TempFolder folder;
    const std::string path = folder.file("Kaleidon.ini");
};

// Every position matches its key's default, and the spot checks pin a few of those defaults to
// exact texts.
TEST_F(SettingsStoreTest, MissingFileLoadsEveryDefaultAndCreatesNothing) {
    const SettingsValues values = load();
    const auto& keys = settings::settingKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(values[i], keys[i].defaultText) << keys[i].name;
    EXPECT_EQ(values.text(Section::General, "ResHeight"), "800");
    EXPECT_EQ(values.text(Section::Cube, "ImageFile3"), "---===< KALEIDON LOGO >===---");
    EXPECT_EQ(values.text(Section::Clock, "Style"), "Smiley");
    EXPECT_FALSE(fileExists(path));
}

// A save of defaults into an absent file writes eight sections and 256 keys in all.
TEST_F(SettingsStoreTest, SaveIntoAnEmptyFileWritesEverySectionAndKey) {
    save(allDefaults());
    const ProfileText text(readFile(path));
    EXPECT_EQ(text.sectionNames(),
              (std::vector<std::string>{"General", "Camera", "Cube", "Lights", "Tunnel", "Textures",
                                        "Clock", "Themes"}));
    std::size_t keyCount = 0;
    for (const std::string& section : text.sectionNames())
        keyCount += text.keyNames(section).size();
    EXPECT_EQ(keyCount, 256u);

    // The file spells the key "VSync", though tests look it up as "Vsync".
    const auto general = text.keyNames("General");
    EXPECT_NE(std::find(general.begin(), general.end(), "VSync"), general.end());
    EXPECT_EQ(std::find(general.begin(), general.end(), "Vsync"), general.end());
    // Key order is kept: ShowInImageFiles directly follows Zoom in the Clock section.
    const auto clock = text.keyNames("Clock");
    const auto zoom = std::find(clock.begin(), clock.end(), "Zoom");
    const auto showInImageFiles = std::find(clock.begin(), clock.end(), "ShowInImageFiles");
    ASSERT_NE(showInImageFiles, clock.end());
    EXPECT_EQ(zoom + 1, showInImageFiles);
    EXPECT_EQ(text.value("Themes", "Dir"), "c:\\program files\\kaleidon\\themes");
}

// Every position, changed or default, survives a save followed by a fresh load.
TEST_F(SettingsStoreTest, SavedTextsLoadBack) {
    SettingsValues values = allDefaults();
    values.text(Section::General, "Vsync") = "False";
    values.text(Section::Clock, "SyncServer") = "time.example.org";
    values.text(Section::Cube, "ImageFile2") = "/pictures/face two.jpg";
    save(values);
    const SettingsValues loaded = load();
    for (std::size_t i = 0; i < settings::kKeyCount; ++i)
        EXPECT_EQ(loaded[i], values[i]) << settings::settingKeys()[i].name;
}

// The leading space in " 18" is written to the file as is, but loading trims it to "18".
TEST_F(SettingsStoreTest, AColourComponentKeepsItsSignPlaceInTheFileOnly) {
    SettingsValues values = allDefaults();
    values.text(Section::General, "TextColourR") = " 18";
    save(values);
    EXPECT_NE(readFile(path).find("TextColourR= 18\r\n"), std::string::npos);
    EXPECT_EQ(load().text(Section::General, "TextColourR"), "18");
}

// Section and key names match in any case, and an empty value loads as empty rather than as the
// default. Dithering, absent from the file, gets its default "True".
TEST_F(SettingsStoreTest, NamesInAnyCaseAndEmptyValuesLoadAsWritten) {
    writeFile(path, "[camera]\r\nROTATECHANCE=77\r\n[GENERAL]\r\nvsync=False\r\nAA=\r\n");
    const SettingsValues values = load();
    EXPECT_EQ(values.text(Section::Camera, "RotateChance"), "77");
    EXPECT_EQ(values.text(Section::General, "Vsync"), "False");
    EXPECT_EQ(values.text(Section::General, "AA"), "");
    EXPECT_EQ(values.text(Section::General, "Dithering"), "True");
}

// A value over 300 characters comes back whole after a load and a save.
TEST_F(SettingsStoreTest, LongValuesSurviveALoadAndASave) {
    const std::string longPath = "/" + std::string(300, 'p') + "/face.jpg";
    writeFile(path, "[Cube]\nImageFile1=" + longPath + "\n");
    save(load());
    EXPECT_EQ(load().text(Section::Cube, "ImageFile1"), longPath);
}

// The existing lines keep their spacing and their spelling. A key already present in another case
// ("vsync") is not added again as "VSync", and the foreign section survives.
TEST_F(SettingsStoreTest, SaveLeavesOtherKeysAndSpellingsAlone) {
    writeFile(path, "[General]\r\nDesktopResWidth= 1280\r\nvsync=True\r\n"
                    "[Textures]\r\nLayer1Enable=False\r\n[Foreign]\r\nx=1\r\n");
    save(allDefaults());
    const ProfileText text(readFile(path));
    EXPECT_EQ(text.value("General", "DesktopResWidth"), "1280");
    EXPECT_EQ(readFile(path).find("DesktopResWidth= 1280\r\n") != std::string::npos, true);
    EXPECT_EQ(text.value("Textures", "Layer1Enable"), "False");
    EXPECT_EQ(text.value("Foreign", "x"), "1");
    const auto general = text.keyNames("General");
    EXPECT_EQ(std::count(general.begin(), general.end(), "vsync"), 1);
    EXPECT_EQ(std::count(general.begin(), general.end(), "VSync"), 0);
}

// Saving the same values twice leaves the file byte for byte as the first save wrote it.
TEST_F(SettingsStoreTest, SecondSaveLeavesTheFileAsItWas) {
    writeFile(path, "; kept\n[Clock]\nStyle=Wacky\n");
    const SettingsValues values = load();
    save(values);
    const std::string first = readFile(path);
    save(values);
    EXPECT_EQ(readFile(path), first);
}

// A path whose folder does not exist reports NotWritten.
TEST_F(SettingsStoreTest, ASaveReportsWhetherTheFileCouldBeWritten) {
    EXPECT_EQ(save(allDefaults()), SaveOutcome::Saved);
    EXPECT_EQ(SettingsStore(folder.file("missing/Kaleidon.ini")).save(allDefaults()).outcome,
              SaveOutcome::NotWritten);
}

// Something that is there but cannot be read holds settings that the load did not see: a
// save would put the dialog's defaults in their place.
TEST_F(SettingsStoreTest, ASaveIntoAFileThatCannotBeReadWritesNothing) {
    // Both a directory and a FIFO at the settings path count as unreadable. The save leaves each
    // in place and adds no file, so the folder still holds exactly two entries.
    const std::string folderFile = folder.file("folder.ini");
    fs::create_directory(folderFile);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(SettingsStore(folderFile).save(allDefaults()).outcome, SaveOutcome::FileUnreadable);
    EXPECT_EQ(save(allDefaults()), SaveOutcome::FileUnreadable);
    EXPECT_TRUE(fs::is_directory(folderFile));
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

// Every text starts as "changed". Restoring Tunnel resets only its keys, so counting the texts
// that no longer read "changed" gives 41.
TEST(SettingsValuesTest, RestoringASectionChangesOnlyItsKeys) {
    SettingsValues values;
    for (std::size_t i = 0; i < settings::kKeyCount; ++i) values[i] = "changed";
    values.restoreDefaults(Section::Tunnel);
    for (const char* sides : {"Sides4", "Sides5", "Sides6", "Sides7", "Sides8", "Sides16",
                              "Sides24", "Sides32", "Sides48", "Sides64"})
        EXPECT_EQ(values.text(Section::Tunnel, sides), "True") << sides;
    for (const char* segments : {"Segs24", "Segs32", "Segs48", "Segs64"})
        EXPECT_EQ(values.text(Section::Tunnel, segments), "True") << segments;
    EXPECT_EQ(values.text(Section::Tunnel, "Segs128"), "False");
    EXPECT_EQ(values.text(Section::Camera, "Rotate"), "changed");
    EXPECT_EQ(values.text(Section::Themes, "Dir"), "changed");

    std::size_t restored = 0;
    for (std::size_t i = 0; i < settings::kKeyCount; ++i) restored += values[i] != "changed";
    EXPECT_EQ(restored, 41u);
}

// Restoring each section yields the same table as loading a file that does not exist.
TEST(SettingsValuesTest, AllSectionsRestoredEqualALoadOfNothing) {
    TempFolder folder;
    SettingsValues loaded;
    SettingsStore(folder.file("none.ini")).load(loaded);
    const SettingsValues restored = allDefaults();
    for (std::size_t i = 0; i < settings::kKeyCount; ++i) EXPECT_EQ(restored[i], loaded[i]);
    EXPECT_EQ(restored.text(Section::General, "ScreenshotsDir"),
              "c:\\program files\\kaleidon\\screenshots");
}

} // namespace
