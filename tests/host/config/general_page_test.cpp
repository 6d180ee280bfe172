/*
 * Drives the General page of the settings dialog through DialogTest. Each test seeds the settings
 * text with writeSettings, builds the dialog with open, works its controls found by object name,
 * and reads back what Apply or OK wrote with saved or readFile. The checks cover greying tied to
 * the speed lock, the rule that the minimum stays below the maximum, colour pickers and their
 * swatches, the folder chooser, lists fed inexact stored text, and one key per check box. Answers
 * the dialog asks for, such as colourAnswer and folderAnswer, are set on the fixture before the
 * click that asks.
 */
#include "support/dialog_harness.h"

#include "config/controls/colour_swatch.h"
#include "config/controls/slider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using GeneralPage = DialogTest;

// With SpeedLock on, the speed sliders, the variable-speed box and their labels start greyed,
// while the message delay slider stays usable.
TEST_F(GeneralPage, TheSpeedLockGreysTheSpeedControlsButNotTheMessageDelay) {
    writeSettings("[General]\nSpeedLock=True\nSpeedVariable=False\n");
    open();
    const char* const locked[] = {"chkGeneral_SpeedVariable",
                                  "slrGeneral_SpeedMin",
                                  "slrGeneral_SpeedMax",
                                  "slrGeneral_SpeedChangeChance",
                                  "Label78",
                                  "Label79",
                                  "Label81"};
    for (const char* name : locked) EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(control<QWidget>("slrGeneral_MessageDelay")->isEnabled());
    // The caption is matched exactly, trailing space included.
    EXPECT_EQ(control<QLabel>("Label78")->text(), "Minimum speed ");

    control<QCheckBox>("chkGeneral_SpeedLock")->click();
    for (const char* name : locked) EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    // Apply after unlocking writes the unticked lock, keeps SpeedVariable at False and keeps the
    // untouched minimum of 20.
    click("cmdApply");
    EXPECT_EQ(saved("General", "SpeedLock"), "False");
    EXPECT_EQ(saved("General", "SpeedVariable"), "False");
    EXPECT_EQ(saved("General", "SpeedMin"), "20");

    // Ticking the lock again greys the controls at once, without an Apply.
    control<QCheckBox>("chkGeneral_SpeedLock")->click();
    EXPECT_FALSE(control<QWidget>("slrGeneral_SpeedMax")->isEnabled());
}

// The maximum starts at 75, so a minimum of 75 is not written and the key keeps 20, while 74 is
// below it and is written.
TEST_F(GeneralPage, TheMinimumSpeedIsStoredOnlyBelowTheMaximum) {
    open();
    auto* minimum = control<Slider>("slrGeneral_SpeedMin");
    minimum->setValue(75);
    click("cmdApply");
    EXPECT_EQ(saved("General", "SpeedMin"), "20");
    minimum->setValue(74);
    click("cmdApply");
    EXPECT_EQ(saved("General", "SpeedMin"), "74");

    control<Slider>("slrGeneral_SpeedMax")->setValue(30);
    control<Slider>("slrGeneral_SpeedChangeChance")->setValue(400);
    control<Slider>("slrGeneral_MessageDelay")->setValue(10);
    // A maximum of 30 under a minimum of 74 makes OK report exactly one message and leaves
    // SpeedMax at 75.
    click("cmdOK");
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(saved("General", "SpeedMax"), "75");
    // With minimum and maximum both 30, OK writes the maximum; the minimum is not below it, so
    // SpeedMin keeps the 74 stored earlier, while the chance and delay values are written.
    minimum->setValue(30);
    click("cmdOK");
    EXPECT_EQ(saved("General", "SpeedMax"), "30");
    EXPECT_EQ(saved("General", "SpeedMin"), "74");
    EXPECT_EQ(saved("General", "SpeedChangeChance"), "400");
    EXPECT_EQ(saved("General", "MessageDelay"), "10");
}

// A swatch's fill packs red + green * 256 + blue * 65536, so the default background fill of 100 *
// 65536 is blue 100 alone.
TEST_F(GeneralPage, AChosenColourIsStoredWithSignPlacesAndFillsTheSwatch) {
    open();
    auto* swatch = control<ColourSwatch>("shpGeneral_BackgroundColour");
    EXPECT_EQ(swatch->fillColour(), 100 * 65536);
    // Before colourAnswer is set, picking a text colour leaves TextColourR at 255.
    click("cmdGeneral_SetTextColour");
    click("cmdApply");
    EXPECT_EQ(saved("General", "TextColourR"), "255");

    colourAnswer = 255;
    click("cmdGeneral_SetBackgroundColour");
    EXPECT_EQ(swatch->fillColour(), 255);
    // 18 + 52 * 256 + 86 * 65536 unpacks to red 18, green 52 and blue 86, the values the file
    // lines below expect.
    colourAnswer = 18 + 52 * 256 + 86 * 65536;
    click("cmdGeneral_SetTextColour");
    // Each pick records its starting colour: the first two start at 0, and the third starts at
    // 255, the colour the background pick just returned, not the text swatch's own.
    EXPECT_EQ(colourStarts, (std::vector<std::int32_t>{0, 0, 255}));
    click("cmdApply");
    const std::string file = readFile(path);
    // Each component is written with a space before the number and a CRLF line end.
    for (const char* line :
         {"BackgroundColourR= 255\r\n", "BackgroundColourG= 0\r\n", "BackgroundColourB= 0\r\n",
          "TextColourR= 18\r\n", "TextColourG= 52\r\n", "TextColourB= 86\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

TEST_F(GeneralPage, SwatchesReadTheLeadingNumberOfEachComponent) {
    // Red's leading 128 is read and the letters after it dropped, green has no leading number and
    // reads as 0, and blue's 201.5 gives 202, so the fill is 128 + 202 * 65536.
    writeSettings("[General]\nTextColourR=128abc\nTextColourG=abc\nTextColourB=201.5\n");
    open();
    EXPECT_EQ(control<ColourSwatch>("shpGeneral_TextColour")->fillColour(), 128 + 202 * 65536);
    click("cmdApply");
    // Apply keeps the stored text of a component that was never picked.
    EXPECT_EQ(saved("General", "TextColourR"), "128abc");
}

TEST_F(GeneralPage, TheScreenShotFolderChangesOnlyWhenOneIsChosen) {
    open();
    auto* text = control<QLineEdit>("txtGenral_ScreenshotsDir");
    EXPECT_TRUE(text->isReadOnly());
    // The text box is read-only; choosing while folderAnswer is unset leaves the default folder
    // shown.
    click("cmd_ScreenshotsDirSelect");
    EXPECT_EQ(text->text(), "c:\\program files\\kaleidon\\screenshots");
    folderAnswer = "/home/user/shots";
    click("cmd_ScreenshotsDirSelect");
    EXPECT_EQ(text->text(), "/home/user/shots");
    click("cmdApply");
    EXPECT_EQ(saved("General", "ScreenshotsDir"), "/home/user/shots");
}

TEST_F(GeneralPage, ListsSelectOnlyExactNamesAndStoreWhatIsChosen) {
    // Each stored value differs from every entry's exact text: the lowercase colour, the lowercase
    // true, and the width with a leading zero.
    writeSettings("[General]\nWallpaperColour=red\nShowFPS=true\nResWidth=0800\nResHeight=600\n"
                  "ResDepth=32\n");
    open();
    auto* wallpaper = control<QComboBox>("cboGeneral_WallpaperColour");
    // No entry matches the lowercase name, so nothing is selected, and Apply keeps the stored
    // text.
    EXPECT_EQ(wallpaper->currentIndex(), -1);
    EXPECT_EQ(wallpaper->count(), 8);
    EXPECT_FALSE(control<QCheckBox>("chkGeneral_ShowFPS")->isChecked());
    // The resolution list falls back to its first entry, and Apply rewrites the keys from it as
    // width 800 and depth 16.
    EXPECT_EQ(control<QComboBox>("cboGeneral_Res")->currentIndex(), 0);
    click("cmdApply");
    EXPECT_EQ(saved("General", "WallpaperColour"), "red");
    EXPECT_EQ(saved("General", "ShowFPS"), "true");
    EXPECT_EQ(saved("General", "ResWidth"), "800");
    EXPECT_EQ(saved("General", "ResDepth"), "16");

    // Index 7 of each list gives Grey and 1280 by 1024 at depth 32.
    wallpaper->setCurrentIndex(7);
    control<QComboBox>("cboGeneral_Res")->setCurrentIndex(7);
    click("cmdApply");
    EXPECT_EQ(saved("General", "WallpaperColour"), "Grey");
    EXPECT_EQ(saved("General", "ResWidth"), "1280");
    EXPECT_EQ(saved("General", "ResHeight"), "1024");
    EXPECT_EQ(saved("General", "ResDepth"), "32");
}

// Ties a check box's object name to the settings key it writes and the caption it must show.
struct BoxKey {
    const char* box;
    const char* key;
    const char* caption;
};

TEST_F(GeneralPage, EveryCheckBoxWritesItsOwnKey) {
    const BoxKey boxes[] = {
        {"chkGeneral_VSync", "VSync", "Wait for VSync"},
        {"chkGeneral_Dithering", "Dithering", "Enable dithering"},
        {"chkGeneral_AA", "AA", "Enable 2x anti aliasing"},
        {"chkGeneral_UseDesktopRes", "UseDesktopRes", "Use desktop resolution"},
        {"chkGeneral_PreventSysKeys", "PreventSysKeys", "Prevent system keys"},
        {"chkGeneral_DisableInteractive", "DisableInteractive", "Disable interactive mode "},
        {"chkGeneral_StartLocked", "StartLocked", "Enable 'locked' mode at startup"},
        {"chkGeneral_Wireframe", "Wireframe", "Enable wire frame mode"},
        {"chkGeneral_Fade", "Fade", "Enable fade in / out"},
        {"chkGeneral_ShowFPS", "ShowFPS", "Show frames per second counters"},
        {"chkGeneral_ShowLogo", "ShowLogo", "Show Kaleidon watermark"},
        {"chkgeneral_AutoGenRandomWallpaper", "AutoGenRandomWallpaper",
         "Auto generate random wallpaper"},
        {"chkGeneral_ShowBackground", "ShowBackground", "Enable background"},
        {"chkGeneral_SpeedVariable", "SpeedVariable", "Variable random speed"},
        {"chkGeneral_SpeedLock", "SpeedLock", "Lock to 60 FPS"},
    };
    open();
    // This first Apply writes every key, so each value read before a click exists.
    click("cmdApply");
    for (const BoxKey& entry : boxes) {
        auto* box = control<QCheckBox>(entry.box);
        EXPECT_EQ(box->text(), entry.caption);
        const std::string before = saved("General", entry.key);
        box->click();
        click("cmdApply");
        // The click flips only this box's key between True and False; the second click restores
        // the box, so the next Apply writes this key back to its earlier value.
        EXPECT_EQ(saved("General", entry.key), before == "True" ? "False" : "True") << entry.box;
        box->click();
    }
}

} // namespace
