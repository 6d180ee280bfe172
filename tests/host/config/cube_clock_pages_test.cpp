/*
 * Drives the configuration dialog through the DialogTest harness to check the Cube and Clock
 * pages. It covers how stored settings show in their controls and which key each control writes
 * back. Each test writes a settings file, opens the dialog, acts on controls found by object name,
 * then applies and reads the file or the saved values. fileAnswer and colourAnswer set what the
 * file and colour choosers return, while fileFilters and colourStarts record how the choosers were
 * called. expectOnlyChange pairs an action with the one key and text it should write.
 */
#include "support/dialog_harness.h"

#include "config/controls/colour_swatch.h"
#include "config/controls/picture_preview.h"
#include "config/controls/slider.h"
#include "config/dialog_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// This marker text in an ImageFile key stands for the built-in logo. It is matched
// case-sensitively, as the lower-case case further down shows.
constexpr const char* kLogo = "---===< KALEIDON LOGO >===---";

class CubePage : public DialogTest {
protected:
    // A small picture of one colour, in the format its name says.
    std::string picture(const std::string& name, Qt::GlobalColor colour) {
        // Qt picks the saved format from the name's extension, so red.bmp becomes a BMP and
        // green.png a PNG.
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(colour);
        const std::string file = folder.file(name);
        image.save(QString::fromStdString(file));
        return file;
    }
    PicturePreview* preview(int face) {
        return control<PicturePreview>(("imgCube_ImagePreview" + std::to_string(face)).c_str());
    }
    bool showsLogo(int face) {
        // Both sides are converted to QImage so the comparison is by pixel content, which lets a
        // freshly built logo match the one shown.
        return preview(face)->picture().toImage() == cubeLogoPicture().toImage();
    }
    // The colour of the picture the face shows, or none.
    std::optional<QColor> shownColour(int face) {
        const QPixmap& shown = preview(face)->picture();
        // A null pixmap means the face shows no picture at all. The logo is left out so that only
        // a loaded file's colour is reported. The top-left pixel is enough because every test
        // picture is a single colour.
        if (shown.isNull() || showsLogo(face)) return std::nullopt;
        return shown.toImage().pixelColor(0, 0);
    }
    QLineEdit* fileBox(int face) {
        return control<QLineEdit>(("txtCube_ImageFile" + std::to_string(face)).c_str());
    }
    void clickFaceButton(const char* name, int face) {
        // Button object names end in the face number, from 1 to 6, as in cmdCubeImageFile4.
        click((name + std::to_string(face)).c_str());
    }
};

TEST_F(CubePage, TheDefaultsShowTheLogoOnEveryFace) {
    open();
    EXPECT_EQ(cubeLogoPicture().size(), QSize(96, 96));
    EXPECT_EQ(control<QTabWidget>("sstCube_Images")->count(), 6);
    EXPECT_EQ(control<QTabWidget>("sstCube_Images")->currentIndex(), 0);
    // Faces are numbered 1 to 6, while the tab widget's indexes run from 0 to 5.
    for (int face = 1; face <= 6; ++face) {
        EXPECT_EQ(fileBox(face)->text(), kLogo) << face;
        EXPECT_TRUE(fileBox(face)->isReadOnly());
        EXPECT_TRUE(showsLogo(face)) << face;
    }
}

TEST_F(CubePage, OnlyFaceOnesMarkerBringsTheLogoAndFilesShowOnTheirFaces) {
    const std::string red = picture("red.bmp", Qt::red);
    const std::string green = picture("green.png", Qt::green);
    // Face 2 names the logo marker explicitly, and face 4 names a file that does not exist. Both
    // faces are expected to show no picture, so the marker brings the logo only on face 1, and a
    // missing file leaves the face empty.
    writeSettings("[Cube]\nImageFile1=" + red + "\nImageFile2=" + std::string(kLogo) +
                  "\nImageFile3=" + green + "\nImageFile4=" + folder.file("missing.png") + "\n");
    open();
    EXPECT_EQ(shownColour(1), QColor(Qt::red));
    EXPECT_TRUE(preview(2)->picture().isNull());
    EXPECT_EQ(shownColour(3), QColor(Qt::green));
    EXPECT_TRUE(preview(4)->picture().isNull());

    // With only face 3 set, the unset faces show the logo, matching the default text checked
    // above.
    writeSettings("[Cube]\nImageFile3=" + green + "\n");
    open();
    for (const int face : {1, 2, 4, 5, 6}) EXPECT_TRUE(showsLogo(face)) << face;
    EXPECT_EQ(shownColour(3), QColor(Qt::green));

    // A marker in the wrong case is treated as an ordinary file name. Face 1 shows nothing, and
    // the five unset faces are expected to show nothing as well.
    writeSettings("[Cube]\nImageFile1=---===< kaleidon logo >===---\n");
    open();
    for (int face = 1; face <= 6; ++face) EXPECT_TRUE(preview(face)->picture().isNull()) << face;
}

TEST_F(CubePage, ChoosingAFileChangesThatFaceOnly) {
    open();
    // The one-for-all box is ticked by default, yet choosing a file for face 4 must still change
    // face 4 alone.
    ASSERT_TRUE(control<QCheckBox>("chkCube_ImageUseOneForAll")->isChecked());
    fileAnswer = picture("blue.jpg", Qt::blue);
    expectOnlyChange([&] { clickFaceButton("cmdCubeImageFile", 4); }, "Cube", "ImageFile4",
                     fileAnswer);
    // The filter is kept in a pipe-separated form, description first and patterns after;
    // qtNameFilter, tested below, turns it into Qt's form.
    EXPECT_EQ(fileFilters.back(), "Image files (*.png;*.bmp;*.jpg)|*.png;*.bmp;*.jpg");
    EXPECT_EQ(fileBox(4)->text().toStdString(), fileAnswer);
    ASSERT_TRUE(shownColour(4));
    EXPECT_GT(shownColour(4)->blue(), 200);
    for (const int face : {1, 2, 3, 5, 6}) EXPECT_TRUE(showsLogo(face)) << face;
}

TEST_F(CubePage, ACancelledChoiceOrAFileThatIsNoPictureChangesNothing) {
    open();
    // Applying first makes the file on disk hold the full current settings, so there is something
    // to compare against afterwards.
    click("cmdApply");
    const std::string before = readFile(path);
    // An empty answer is how a cancelled choice is presented.
    fileAnswer = "";
    clickFaceButton("cmdCubeImageFile", 2);
    fileAnswer = folder.file("not a picture.png");
    writeFile(fileAnswer, "text");
    clickFaceButton("cmdCubeImageFile", 2);
    // The chooser was opened both times, yet neither the box, the preview nor the file changed.
    EXPECT_EQ(fileFilters.size(), 2u);
    EXPECT_EQ(fileBox(2)->text(), kLogo);
    EXPECT_TRUE(showsLogo(2));
    click("cmdApply");
    EXPECT_EQ(readFile(path), before);
}

TEST_F(CubePage, AMaskColourIsChosenPerFace) {
    writeSettings("[Cube]\r\nImageMaskColourR3=18\r\nImageMaskColourG3=52\r\n"
                  "ImageMaskColourB3=86\r\n");
    open();
    auto* swatch3 = control<ColourSwatch>("shpCube_ImageMaskColour3");
    // The swatch packs colours as R + G*256 + B*65536. So 18, 52 and 86 give 18 + 13312 + 5636096
    // = 5649426.
    EXPECT_EQ(swatch3->fillColour(), 18 + 52 * 256 + 86 * 65536);
    // In that packing, 0x0000FF is red 255, green 0 and blue 0.
    colourAnswer = 0x0000FF;
    clickFaceButton("cmdCube_SetImageMaskColour", 2);
    EXPECT_EQ(control<ColourSwatch>("shpCube_ImageMaskColour2")->fillColour(), 0x0000FF);
    click("cmdApply");
    // Keys the dialog writes have a space after the equals sign, while face 3's keys, which were
    // only read, keep their text as R3=18. Every line ends in CRLF.
    for (const char* line : {"ImageMaskColourR2= 255\r\n", "ImageMaskColourG2= 0\r\n",
                             "ImageMaskColourB2= 0\r\n", "ImageMaskColourR3=18\r\n"})
        EXPECT_NE(readFile(path).find(line), std::string::npos) << line;

    // The chooser starts from the colour last chosen; a cancel changes nothing.
    colourAnswer.reset();
    clickFaceButton("cmdCube_SetImageMaskColour", 3);
    // Face 3's chooser starts from 0x0000FF, the colour chosen for face 2, not from face 3's own
    // colour. With no answer, face 3 keeps 5649426.
    EXPECT_EQ(colourStarts.back(), 0x0000FF);
    EXPECT_EQ(swatch3->fillColour(), 18 + 52 * 256 + 86 * 65536);
}

TEST_F(CubePage, SwitchesAndSlidersWriteTheirKeys) {
    open();
    const struct {
        const char* name;
        const char* key;
        int maximum;
    } sliders[] = {{"slrCube_SpinChangeChance", "SpinChangeChance", 20000},
                   {"slrCube_SpinMaxXSpeed", "SpinMaxXSpeed", 50},
                   {"slrCube_SpinMaxYSpeed", "SpinMaxYSpeed", 50},
                   {"slrCube_SpinMaxZSpeed", "SpinMaxZSpeed", 50},
                   {"slrCube_FadeFrequency", "FadeFrequency", 40000}};
    // Each slider's maximum is checked first, then moving the slider to 3 must write exactly its
    // own key with the value 3.
    for (const auto& facts : sliders) {
        auto* slider = control<Slider>(facts.name);
        EXPECT_EQ(slider->maximum(), facts.maximum) << facts.name;
        expectOnlyChange([&] { slider->setValue(3); }, "Cube", facts.key, "3");
    }
    // The Fade frame is a checkable group box whose title begins with a space; unticking it writes
    // FadeEnable=False.
    expectOnlyChange([&] { control<QGroupBox>("frmCube_Fade")->setChecked(false); }, "Cube",
                     "FadeEnable", "False");
    EXPECT_EQ(control<QGroupBox>("frmCube_Fade")->title(), " Fade");
    // A click toggles the default state. EnableImageMask5 starts ticked and so writes False, while
    // Enable and ShowInImageFiles start unticked and so write True.
    expectOnlyChange([&] { control<QCheckBox>("chkCube_EnableImageMask5")->click(); }, "Cube",
                     "EnableImageMask5", "False");
    expectOnlyChange([&] { control<QCheckBox>("chkCube_Enable")->click(); }, "Cube", "Enable",
                     "True");
    expectOnlyChange([&] { control<QCheckBox>("chkCube_ShowInImageFiles")->click(); }, "Cube",
                     "ShowInImageFiles", "True");
}

TEST(FileFilter, ReadsAsQtsFileDialogWantsIt) {
    // Semicolons between patterns become spaces, and the part after the pipe is dropped.
    EXPECT_EQ(qtNameFilter("Image files (*.png;*.bmp;*.jpg)|*.png;*.bmp;*.jpg"),
              "Image files (*.png *.bmp *.jpg)");
}

class ClockPage : public DialogTest {
protected:
    QRadioButton* option(const char* name) { return control<QRadioButton>(name); }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
};

TEST_F(ClockPage, TheDefaultsShowAsTheyShould) {
    open();
    // Smiley is at index 6 of the 13 styles.
    EXPECT_EQ(list("cboClock_Style")->currentIndex(), 6);
    EXPECT_EQ(list("cboClock_Style")->currentText(), "Smiley");
    EXPECT_EQ(list("cboClock_Style")->count(), 13);
    EXPECT_EQ(list("cboClock_DigitalStyle")->currentText(), "LED Red");
    EXPECT_EQ(list("cboClock_DigitalStyle")->count(), 8);
    EXPECT_EQ(list("cboClock_Size")->currentText(), "Large");
    EXPECT_EQ(list("cboClock_DigitalSize")->currentText(), "Large");
    EXPECT_TRUE(option("optClock_Type0")->isChecked());
    EXPECT_TRUE(option("optClock_HandShape0")->isChecked());
    EXPECT_EQ(control<QTabWidget>("SSTabClock_Appearance")->currentIndex(), 0);
    // 255*65536 is blue 255 in the swatch packing used on the cube page.
    EXPECT_EQ(control<ColourSwatch>("shpClock_HMHandColour")->fillColour(), 255 * 65536);
    EXPECT_FALSE(control<QLineEdit>("txtClock_SyncServer")->text().isEmpty());
}

TEST_F(ClockPage, TheOptionPairsFallBackToOppositeEnds) {
    // The lower-case values match neither option. Type falls back to its first option, Analogue,
    // and HandShape to its second, Square.
    writeSettings("[Clock]\nType=digital\nHandShape=round\n");
    open();
    EXPECT_TRUE(option("optClock_Type0")->isChecked());
    EXPECT_TRUE(option("optClock_HandShape1")->isChecked());
    click("cmdApply");
    EXPECT_EQ(saved("Clock", "Type"), "Analogue");
    EXPECT_EQ(saved("Clock", "HandShape"), "Square");

    // With the exact case, Digital and Round are selected.
    writeSettings("[Clock]\nType=Digital\nHandShape=Round\n");
    open();
    EXPECT_TRUE(option("optClock_Type1")->isChecked());
    EXPECT_TRUE(option("optClock_HandShape0")->isChecked());
    // Choosing a type leaves the inner tabs where they are.
    option("optClock_Type0")->click();
    EXPECT_EQ(control<QTabWidget>("SSTabClock_Appearance")->currentIndex(), 0);
    option("optClock_HandShape1")->click();
    click("cmdApply");
    EXPECT_EQ(saved("Clock", "Type"), "Analogue");
    EXPECT_EQ(saved("Clock", "HandShape"), "Square");
}

TEST_F(ClockPage, AFaceNameNoListHoldsSelectsNothingAndKeepsItsText) {
    writeSettings("[Clock]\nStyle=smiley\nDigitalStyle=Neon\n");
    open();
    // Matching is case-sensitive, so smiley selects nothing; Neon is not in the list at all.
    EXPECT_EQ(list("cboClock_Style")->currentIndex(), -1);
    EXPECT_EQ(list("cboClock_DigitalStyle")->currentIndex(), -1);
    click("cmdApply");
    // If the list is left untouched, applying writes the text that was read back unchanged.
    EXPECT_EQ(saved("Clock", "Style"), "smiley");
    // These are the last entries of each list: index 12 is Marble Flower and index 7 is Arty Wood.
    // DigitalSize index 0 is Small.
    list("cboClock_Style")->setCurrentIndex(12);
    list("cboClock_DigitalStyle")->setCurrentIndex(7);
    list("cboClock_DigitalSize")->setCurrentIndex(0);
    click("cmdApply");
    EXPECT_EQ(saved("Clock", "Style"), "Marble Flower");
    EXPECT_EQ(saved("Clock", "DigitalStyle"), "Arty Wood");
    EXPECT_EQ(saved("Clock", "DigitalSize"), "Small");
}

TEST_F(ClockPage, TheTimeServerIsStoredAsTypedWithoutLineBreaks) {
    open();
    auto* server = control<QLineEdit>("txtClock_SyncServer");
    server->clear();
    click("cmdOK");
    // An empty box is stored as an empty value, not replaced by the default, and on reopening the
    // box shows empty.
    EXPECT_EQ(saved("Clock", "SyncServer"), "");

    open();
    server = control<QLineEdit>("txtClock_SyncServer");
    EXPECT_TRUE(server->text().isEmpty());
    // The box drops CR and LF as the text is set, joining the two parts into one name. The
    // backspace then removes the last letter of what remains.
    server->setText("time.\r\nexample.org\n");
    EXPECT_EQ(server->text(), "time.example.org");
    server->backspace();
    click("cmdApply");
    EXPECT_EQ(saved("Clock", "SyncServer"), "time.example.or");
}

// A file carried over from Windows holds 8-bit text. Read through UTF-8 into the box and
// stored back when the dialog opened, the server's name took U+FFFD in place of its letter;
// changed, it was written in UTF-8 among the file's Windows-1252.
TEST_F(ClockPage, AnEightBitTimeServerIsShownAsWindows1252AndWrittenInIt) {
    // The literal is split so that the hex escape ends before the letter c, which would otherwise
    // be read as a further hex digit.
    const std::string server = "zeit.b\xFC"
                               "cher\x80.de";
    writeSettings("[Clock]\r\nSyncServer=" + server + "\r\n");
    open();
    auto* box = control<QLineEdit>("txtClock_SyncServer");
    EXPECT_EQ(box->text(), QString::fromUtf8("zeit.bücher€.de"));
    click("cmdOK");
    // rfind at position 0 checks that the file begins with exactly this section line, byte for
    // byte. So opening the dialog and pressing OK rewrote the server unchanged.
    EXPECT_EQ(readFile(path).rfind("[Clock]\r\nSyncServer=" + server + "\r\n", 0), 0u);

    open();
    box = control<QLineEdit>("txtClock_SyncServer");
    box->setText(QString::fromUtf8("zeit.bücher.at"));
    click("cmdOK");
    // Only the ü is outside ASCII now, and it must be written as the single byte 0xFC rather than
    // as UTF-8.
    EXPECT_EQ(readFile(path).rfind("[Clock]\r\nSyncServer=zeit.b\xFC"
                                   "cher.at\r\n",
                                   0),
              0u);
    // No message box was raised at any point.
    EXPECT_TRUE(messages.titles.empty());
}

TEST_F(ClockPage, SwitchesAndColoursWriteTheirKeysAndNoControlGreysAnother) {
    open();
    const std::pair<const char*, const char*> boxes[] = {
        {"chkClock_Enable", "Enable"},
        {"chkClock_DimBackground", "DimBackground"},
        {"chkClock_Zoom", "Zoom"},
        {"chkClock_ShowSecond", "ShowSecond"},
        {"chkClock_DigitalShowSeconds", "DigitalShowSeconds"},
        {"chkClock_DigitalSmallSeconds", "DigitalSmallSeconds"},
        {"chkClock_SyncUpdate", "SyncUpdate"},
        {"chkClock_ShowInImageFiles", "ShowInImageFiles"},
    };
    for (const auto& [name, key] : boxes) {
        auto* box = control<QCheckBox>(name);
        // The expected text is worked out from the box's state before the click runs, so a ticked
        // box expects False.
        expectOnlyChange([&] { box->click(); }, "Clock", key, box->isChecked() ? "False" : "True");
    }
    // Every box was toggled, and afterwards each one is still enabled.
    for (const auto& [name, key] : boxes)
        EXPECT_TRUE(control<QCheckBox>(name)->isEnabled()) << name;

    colourAnswer = 0x804020;
    click("cmdClock_SetSHandColour");
    EXPECT_EQ(control<ColourSwatch>("shpClock_SHandColour")->fillColour(), 0x804020);
    click("cmdApply");
    // 0x804020 unpacks to R 32, G 64 and B 128. The hour and minute hands' blue, never touched,
    // keeps its read form without the space.
    for (const char* line : {"SHandColourR= 32\r\n", "SHandColourG= 64\r\n",
                             "SHandColourB= 128\r\n", "HMHandColourB=255\r\n"})
        EXPECT_NE(readFile(path).find(line), std::string::npos) << line;
}

} // namespace
