/*
 * Exercises the whole configuration dialog through the DialogTest harness. It checks which page
 * opens and what the controls show for a given file, and which buttons write the file or close the
 * dialog. It covers the errors raised for broken rules, an unwritable path or an unreadable file.
 * It checks that values a control cannot show fall back to defaults while later pages still fill,
 * and how Restore Defaults behaves for its answers. Results are read from the saved file, the
 * recorded message boxes and the dialog's finished and accepted signals.
 */
#include "support/dialog_harness.h"

#include "common/settings_keys.h"
#include "config/controls/slider.h"
#include "config/program_version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <filesystem>
#include <sys/stat.h>

namespace {

// The title every error box in these tests is expected to carry.
constexpr const char* kErrorTitle = "Kaleidon Configuration Error";

// Counts the key lines of every section in the file at path, unknown sections included, for
// comparison with settings::kKeyCount.
std::size_t savedKeyCount(const std::string& path) {
    const ProfileText text(readFile(path));
    std::size_t count = 0;
    for (const std::string& section : text.sectionNames()) count += text.keyNames(section).size();
    return count;
}

using ConfigurationFrame = DialogTest;

TEST_F(ConfigurationFrame, OpensOnTheAboutPageWithTheSettingsShown) {
    writeSettings("[General]\nAA=True\nWallpaperColour=Cyan\nScreenshotsDir=/shots\n"
                  "[Camera]\nYawMax=12.9\nPitch=False\n"
                  "[Tunnel]\nSides7=False\nSegs128=True\nBendModifierMaxY=200\n");
    open();
    const auto* tab = control<QTabWidget>("tab");
    ASSERT_EQ(tab->count(), 10);
    // Ten pages, with the last, About at index 9, in front on opening.
    EXPECT_EQ(tab->currentIndex(), 9);
    const char* captions[] = {" General", " Camera", " Lights", " Textures", " Tunnel",
                              " Cube",    " Clock",  " Themes", " Help",     " About"};
    for (int page = 0; page < 10; ++page) {
        EXPECT_EQ(tab->tabText(page), captions[page]);
        EXPECT_FALSE(tab->tabIcon(page).isNull()) << page;
    }
    EXPECT_EQ(dialog->windowTitle(), "Kaleidon Configuration");
    EXPECT_EQ(control<QLabel>("lblVersion")->text().toStdString(),
              versionLabelText(programVersion()));

    EXPECT_TRUE(control<QCheckBox>("chkGeneral_AA")->isChecked());
    EXPECT_EQ(control<QComboBox>("cboGeneral_WallpaperColour")->currentText(), "Cyan");
    EXPECT_EQ(control<QLineEdit>("txtGenral_ScreenshotsDir")->text(), "/shots");
    // YawMax=12.9 shows as 12, with the fraction dropped.
    EXPECT_EQ(control<Slider>("slrCamera_YawMaximum")->value(), 12);
    EXPECT_FALSE(control<QGroupBox>("chkCamera_Pitch")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkTunnelSides7")->isChecked());
    // Sides7=False unticks only that box. Sides8 is absent from the file and keeps its default
    // tick.
    EXPECT_TRUE(control<QCheckBox>("chkTunnelSides8")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkTunnel_Segs128")->isChecked());
    EXPECT_EQ(control<Slider>("slrTunnel_BendModifierY")->value(), 200);
}

TEST_F(ConfigurationFrame, CancelAndTheCloseButtonWriteNothing) {
    open();
    control<QCheckBox>("chkGeneral_AA")->click();
    click("cmdCancel");
    // No file existed before. After Cancel, or the close button below, there is still none.
    EXPECT_FALSE(fileExists(path));

    open();
    control<QCheckBox>("chkGeneral_AA")->click();
    dialog->close();
    EXPECT_FALSE(fileExists(path));
}

TEST_F(ConfigurationFrame, TheDefaultFileShowsTheFirstModeAndOkWritesItWithAllKeys) {
    open();
    // With no file, the resolution list holds 8 modes and shows the first. OK saves that mode as
    // ResWidth 800, ResHeight 600 and ResDepth 16.
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->currentText(), "800 * 600 * 16");
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->count(), 8);
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    click("cmdOK");
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(savedKeyCount(path), settings::kKeyCount);
    EXPECT_EQ(saved("General", "ResWidth"), "800");
    EXPECT_EQ(saved("General", "ResHeight"), "600");
    EXPECT_EQ(saved("General", "ResDepth"), "16");
    EXPECT_TRUE(messages.titles.empty());
}

TEST_F(ConfigurationFrame, ApplyWritesEveryKeyAndStaysOpenAndCancelKeepsWhatItWrote) {
    writeSettings("[General]\nResWidth=1280\nResHeight=1024\nResDepth=16\n[Foreign]\nx=1\n");
    open();
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->currentText(), "1280 * 1024 * 16");
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    control<QCheckBox>("chkGeneral_AA")->click();
    click("cmdApply");
    EXPECT_EQ(finished.count(), 0);
    // The [Foreign] section's x=1 is kept, hence one key more than the known count.
    EXPECT_EQ(savedKeyCount(path), settings::kKeyCount + 1);
    EXPECT_EQ(saved("General", "AA"), "True");
    EXPECT_EQ(saved("General", "ResWidth"), "1280");

    control<QCheckBox>("chkGeneral_AA")->click();
    click("cmdCancel");
    // Cancel after an Apply does not undo what the Apply wrote.
    EXPECT_EQ(saved("General", "AA"), "True");
}

TEST_F(ConfigurationFrame, NoTunnelSideGivesOneWarningAndSavesNothing) {
    open();
    // Each click toggles a box; after these ten clicks no tunnel side is ticked.
    for (const char* sides : {"4", "5", "6", "7", "8", "16", "24", "32", "48", "64"})
        control<QCheckBox>(("chkTunnelSides" + std::string(sides)).c_str())->click();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    click("cmdOK");
    click("cmdApply");
    // Both OK and Apply refuse with one error each. The dialog stays open and no file is created.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(fileExists(path));
    ASSERT_EQ(messages.titles, (std::vector<std::string>{kErrorTitle, kErrorTitle}));
    EXPECT_NE(messages.texts[0].find("TAB\t:  Tunnel\r\n"), std::string::npos);

    messages.texts.clear();
    // Ticking a single side is enough for Apply to pass, and the other sides save as False.
    control<QCheckBox>("chkTunnelSides48")->click();
    click("cmdApply");
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(saved("Tunnel", "Sides48"), "True");
    EXPECT_EQ(saved("Tunnel", "Sides4"), "False");
}

TEST_F(ConfigurationFrame, BrokenRulesAreReportedTunnelFirstThenSpeed) {
    open();
    control<Slider>("slrGeneral_SpeedMax")->setValue(19);
    click("cmdApply");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("TAB\t:  General\r\n"), std::string::npos);
    EXPECT_FALSE(fileExists(path));

    messages.texts.clear();
    for (const char* sides : {"4", "5", "6", "7", "8", "16", "24", "32", "48", "64"})
        control<QCheckBox>(("chkTunnelSides" + std::string(sides)).c_str())->click();
    click("cmdOK");
    // With both rules broken, one OK raises two messages, the Tunnel one before the General one.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_NE(messages.texts[0].find("TAB\t:  Tunnel\r\n"), std::string::npos);
    EXPECT_NE(messages.texts[1].find("TAB\t:  General\r\n"), std::string::npos);
    EXPECT_FALSE(fileExists(path));
}

TEST_F(ConfigurationFrame, AFailedSaveNamesTheFileAndKeepsTheDialogOpen) {
    // The folder named missing does not exist, so writing the file there fails on both OK and
    // Apply.
    path = folder.file("missing/Kaleidon.ini");
    open();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    click("cmdOK");
    click("cmdApply");
    EXPECT_EQ(finished.count(), 0);
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.titles[0], kErrorTitle);
    // The message carries the full path of the file that could not be written.
    EXPECT_NE(messages.texts[0].find(path), std::string::npos);
}

// The load saw only defaults; a save would put them in place of the settings the file holds.
TEST_F(ConfigurationFrame, ASettingsFileThatCannotBeReadIsReportedAndNotWritten) {
    // A FIFO stands at the settings path in place of a regular file.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    open();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    click("cmdOK");
    click("cmdApply");
    EXPECT_EQ(finished.count(), 0);
    ASSERT_EQ(messages.titles, (std::vector<std::string>{kErrorTitle, kErrorTitle}));
    EXPECT_EQ(messages.texts[0].rfind("The settings file cannot be read, so nothing was saved "
                                      "to it\r\n\r\n" +
                                          path + "\r\n\r\n",
                                      0),
              0u);
    // The FIFO is still there, so no save replaced it.
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// Every page after a setting that its control cannot show must still show the file's settings:
// left as they were made, no tunnel side would be ticked, and OK would refuse over a page the
// user never opened.
TEST_F(ConfigurationFrame, ASettingItsControlCannotShowTakesItsDefaultAndTheRestShowTheFile) {
    // A file with a picture's name but text inside, which the Cube image control cannot show.
    const std::string noPicture = folder.file("no picture.bmp");
    writeFile(noPicture, "text");
    const struct {
        const char* section;
        const char* key;
        std::string text;
        const char* fallback;
    } cases[] = {
        {"General", "SpeedMin", "abc", "20"},
        {"General", "SpeedMin", "", "20"},
        {"General", "TextColourR", "999999", "255"},
        {"Camera", "YawMax", "x", "25"},
        {"Cube", "ImageFile2", noPicture, "---===< KALEIDON LOGO >===---"},
        {"Lights", "AmbientRandomLightChangeChanceG", "many", "1000"},
        {"Tunnel", "FlatChance", "x", "5"},
    };
    // Each case writes one bad value among good ones spread over later pages. It then checks that
    // every good value still shows and that OK saves the bad key's fallback. For example,
    // TextColourR=999999 saves 255 and an empty SpeedMin saves 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.text);
        ProfileText settings("");
        settings.setValue("General", "AA", "True");
        settings.setValue("Camera", "RotateMax", "7");
        settings.setValue(c.section, c.key, c.text);
        // Sides4=False differs from its default tick, so seeing it unticked proves the Tunnel page
        // was filled after the bad value.
        settings.setValue("Tunnel", "Sides4", "False");
        settings.setValue("Tunnel", "Sides48", "True");
        settings.setValue("Clock", "SyncServer", "time.example");
        settings.setValue("Themes", "Chance", "35");
        writeSettings(settings.content());
        // Clears the recorded messages so the check after OK sees only this case's.
        messages = {};
        open();
        EXPECT_EQ(control<QTabWidget>("tab")->currentIndex(), 9);
        EXPECT_TRUE(control<QCheckBox>("chkGeneral_AA")->isChecked());
        EXPECT_EQ(control<Slider>("slrCamera_RotateMaximumSpeed")->value(), 7);
        EXPECT_FALSE(control<QCheckBox>("chkTunnelSides4")->isChecked());
        EXPECT_TRUE(control<QCheckBox>("chkTunnelSides5")->isChecked());
        EXPECT_TRUE(control<QCheckBox>("chkTunnelSides48")->isChecked());
        EXPECT_EQ(control<QLineEdit>("txtClock_SyncServer")->text(), "time.example");
        EXPECT_EQ(control<Slider>("slrThemes_Chance")->value(), 35);

        QSignalSpy finished(dialog.get(), &QDialog::finished);
        click("cmdOK");
        // front() is read only when the expectation fails, that is when texts holds at least one
        // message.
        EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(saved(c.section, c.key), c.fallback);
        EXPECT_EQ(saved("General", "AA"), "True");
        EXPECT_EQ(saved("Camera", "RotateMax"), "7");
        EXPECT_EQ(saved("Tunnel", "Sides4"), "False");
        EXPECT_EQ(saved("Tunnel", "Sides48"), "True");
        EXPECT_EQ(saved("Clock", "SyncServer"), "time.example");
        EXPECT_EQ(saved("Themes", "Chance"), "35");
    }
}

// Stopping there would leave the later pages as they were made: OK would then find no tunnel
// side ticked, and a save would write the made state over the user's settings.
TEST_F(ConfigurationFrame, AValueOutsideASlidersRangeShowsTheNearestEndAndTheFillingGoesOn) {
    // ZoomMax=99 is below its slider's minimum of 100, and FlatChance=9 above its maximum of 5.
    // Both show and save the nearest end.
    writeSettings("[Camera]\nZoomMax=99\n"
                  "[Tunnel]\nSides5=False\nFlat=False\nFlatChance=9\nSegs128=True\n"
                  "[Clock]\nSyncServer=time.example\n[Themes]\nChance=35\n");
    open();
    EXPECT_EQ(control<Slider>("slrCamera_ZoomMaximum")->value(), 100);
    EXPECT_EQ(control<Slider>("slrTunnel_FlatChance")->value(), 5);
    // Sides4 is absent from the file and keeps its default tick, so OK passes with Sides5 off.
    EXPECT_TRUE(control<QCheckBox>("chkTunnelSides4")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkTunnelSides5")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkTunnel_Segs128")->isChecked());
    EXPECT_EQ(control<QLineEdit>("txtClock_SyncServer")->text(), "time.example");
    EXPECT_EQ(control<Slider>("slrThemes_Chance")->value(), 35);

    QSignalSpy finished(dialog.get(), &QDialog::finished);
    click("cmdOK");
    EXPECT_TRUE(messages.titles.empty());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(saved("Camera", "ZoomMax"), "100");
    EXPECT_EQ(saved("Tunnel", "FlatChance"), "5");
    EXPECT_EQ(saved("Tunnel", "Sides4"), "True");
    EXPECT_EQ(saved("Tunnel", "Sides5"), "False");
    EXPECT_EQ(saved("Tunnel", "Segs128"), "True");
    EXPECT_EQ(saved("Clock", "SyncServer"), "time.example");
    EXPECT_EQ(saved("Themes", "Chance"), "35");
}

TEST_F(ConfigurationFrame, RestoreDefaultsOfThePageInFrontRefillsEveryPage) {
    writeSettings("[General]\nAA=True\n[Camera]\nYawMax=3\nZoom=False\n");
    const std::string before = readFile(path);
    open();
    // Page 1 is Camera, and the Restore question must name that index and its caption.
    showPage(1);
    control<QCheckBox>("chkCamera_DisableFog")->click();
    // The harness answers the Restore question with this choice and records each question asked.
    restoreAnswer = RestoreDefaultsChoice::CurrentPage;
    click("cmdRestoreDefaults");
    ASSERT_EQ(restoreQuestions.size(), 1u);
    EXPECT_EQ(restoreQuestions[0], (std::pair<std::size_t, std::string>{1, " Camera"}));
    EXPECT_EQ(control<QTabWidget>("tab")->currentIndex(), 1);
    // Camera's controls take their defaults: YawMax back to 25, Zoom ticked, DisableFog cleared.
    // General's AA from the file stays ticked, and the file itself is untouched until Apply.
    EXPECT_EQ(control<Slider>("slrCamera_YawMaximum")->value(), 25);
    EXPECT_TRUE(control<QGroupBox>("chkCamera_Zoom")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkCamera_DisableFog")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkGeneral_AA")->isChecked());
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->count(), 8);
    EXPECT_EQ(readFile(path), before);

    click("cmdApply");
    EXPECT_EQ(saved("Camera", "YawMax"), "25");
    EXPECT_EQ(saved("Camera", "DisableFog"), "False");
    EXPECT_EQ(saved("General", "AA"), "True");
}

TEST_F(ConfigurationFrame, RestoreDefaultsOfAllPagesAndCancelledRestores) {
    writeSettings("[General]\nAA=True\nResWidth=1152\nResHeight=864\nResDepth=32\n"
                  "[Tunnel]\nSegs128=True\n");
    open();
    // With the harness's default answer the restore changes nothing. The question names the page
    // in front, About at index 9.
    click("cmdRestoreDefaults");
    EXPECT_EQ(restoreQuestions.back(), (std::pair<std::size_t, std::string>{9, " About"}));
    EXPECT_TRUE(control<QCheckBox>("chkGeneral_AA")->isChecked());
    // The 1152 by 864 by 32 mode from the file is entry 5 of the list.
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->currentIndex(), 5);

    restoreAnswer = RestoreDefaultsChoice::AllPages;
    click("cmdRestoreDefaults");
    // Every page takes its defaults: AA and Segs128 are cleared and the resolution goes back to
    // the first mode.
    EXPECT_FALSE(control<QCheckBox>("chkGeneral_AA")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkTunnel_Segs128")->isChecked());
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->count(), 8);
    // Again, with the first mode already chosen: the restored 1024 by 800 is still replaced.
    click("cmdRestoreDefaults");
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->count(), 8);
    click("cmdOK");
    // OK saves the first mode's 800 by 600, not the restored default.
    EXPECT_EQ(saved("General", "ResWidth"), "800");
    EXPECT_EQ(saved("General", "ResHeight"), "600");
    EXPECT_EQ(saved("Tunnel", "Segs128"), "False");
}

// A face's picture file that stops being a picture while the dialog is open stops the refill.
TEST_F(ConfigurationFrame, ARestoreWhoseRefillStopsSaysWhichSettingStoppedIt) {
    // A valid 3 by 3 picture is saved and set for face 3, so opening raises nothing.
    const std::string face = folder.file("face.bmp");
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(face)));
    writeSettings("[Cube]\nImageFile3=" + face + "\n");
    open();
    EXPECT_TRUE(messages.texts.empty());
    // The picture file is overwritten with text after opening. A restore's refill of every page
    // then meets it and must name the key Cube/ImageFile3 in its one message.
    writeFile(face, "no longer a picture");
    showPage(0);
    restoreAnswer = RestoreDefaultsChoice::CurrentPage;
    click("cmdRestoreDefaults");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Cube/ImageFile3"), std::string::npos);
}

} // namespace
