/*
 * Drives the themes page of the configuration dialog through DialogTest. Each test builds a themes
 * folder of .kald files with optional BMP previews, writes the settings that name that folder,
 * opens the dialog and then works its list, preview, buttons and controls by object name. Answers
 * to message boxes, the folder picker and the restore prompt are set on the fixture beforehand.
 * What the dialog asked, saved or opened is read back from the fixture afterwards.
 */
#include "support/dialog_harness.h"

#include "config/controls/link_label.h"
#include "config/controls/picture_preview.h"
#include "config/controls/slider.h"
#include "config/maker_links.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ThemesPage : public DialogTest {
protected:
    // A theme in the folder, with a preview picture of the colour when one is given.
    void addTheme(const std::string& themes, const std::string& name,
                  std::optional<Qt::GlobalColor> preview = std::nullopt,
                  const std::string& previewExtension = ".bmp") {
        // create_directories also makes a second themes folder when a test needs one, and does
        // nothing when the folder already exists.
        fs::create_directories(themes);
        writeFile(themes + "/" + name + ".kald", "theme");
        if (preview) {
            // The picture is saved in BMP format whatever the extension, so a ".BMP" name still
            // holds a readable bitmap.
            QImage image(8, 6, QImage::Format_RGB32);
            image.fill(*preview);
            image.save(QString::fromStdString(themes + "/" + name + previewExtension), "BMP");
        }
    }
    void openOn(const std::string& themes) {
        writeSettings("[Themes]\nDir=" + themes + "\n");
        open();
    }
    QListWidget* list() { return control<QListWidget>("lstThemes_Installed"); }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (int row = 0; row < list()->count(); ++row)
            names.push_back(list()->item(row)->text().toStdString());
        return names;
    }
    // The top-left pixel stands for the whole picture, since addTheme fills it with one colour; an
    // empty picture means no preview is shown.
    std::optional<QColor> previewColour() {
        const QPixmap& shown = control<PicturePreview>("imgTheme_preview")->picture();
        if (shown.isNull()) return std::nullopt;
        return shown.toImage().pixelColor(0, 0);
    }

    const std::string themes = folder.file("themes");
};

TEST_F(ThemesPage, ListsTheFoldersThemesAndPreviewsTheFirst) {
    addTheme(themes, "b", Qt::blue);
    addTheme(themes, "a", Qt::red, ".BMP");
    // "KaleidonLast" with exactly this case is left out of the list while "kaleidonlast" is kept,
    // so the hidden name is compared with regard to case.
    addTheme(themes, "KaleidonLast");
    addTheme(themes, "kaleidonlast");
    openOn(themes);
    // The list is sorted by name, and "a" gets its preview even though its extension is in
    // capitals.
    EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b", "kaleidonlast"}));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(previewColour(), QColor(Qt::red));
    list()->setCurrentRow(1);
    EXPECT_EQ(previewColour(), QColor(Qt::blue));
    list()->setCurrentRow(2);
    // The lowercase theme has no picture, so the preview is cleared rather than left showing blue.
    EXPECT_FALSE(previewColour());
}

TEST_F(ThemesPage, AFolderThatIsNotThereListsNothing) {
    openOn(folder.file("missing"));
    EXPECT_EQ(list()->count(), 0);
    EXPECT_FALSE(previewColour());
    // Opening a second time must neither fail nor bring in entries for the missing folder.
    open();
    EXPECT_EQ(list()->count(), 0);
}

TEST_F(ThemesPage, DeleteAsksOncePerSelectedThemeAndRefillsTheList) {
    for (const char* name : {"one", "two", "three"}) addTheme(themes, name, Qt::red);
    openOn(themes);
    list()->clearSelection();
    // "four" is added after the list was filled, so it appears only because the uninstall click
    // refills the list even when nothing is selected and no question is asked.
    addTheme(themes, "four");
    click("btnThemes_Uninstall");
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(listed(), (std::vector<std::string>{"four", "one", "three", "two"}));

    list()->clearSelection();
    // Rows 3 and 1 are "two" and "one"; the questions come in row order, so the first answer (yes)
    // goes to "one" and the second (no) goes to "two".
    list()->item(3)->setSelected(true);
    list()->item(1)->setSelected(true);
    messages.answers = {true, false};
    click("btnThemes_Uninstall");
    EXPECT_EQ(messages.titles, (std::vector<std::string>{"Delete theme?", "Delete theme?"}));
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"You are sure you want to delete the one theme?",
                                        "You are sure you want to delete the two theme?"}));
    EXPECT_EQ(listed(), (std::vector<std::string>{"four", "three", "two"}));
    // Deleting a theme also removes its preview picture, while the refused theme keeps both of its
    // files.
    EXPECT_FALSE(fileExists(themes + "/one.kald"));
    EXPECT_FALSE(fileExists(themes + "/one.bmp"));
    EXPECT_TRUE(fileExists(themes + "/two.bmp"));
    // After the refill, the current row goes back to the first.
    EXPECT_EQ(list()->currentRow(), 0);
}

TEST_F(ThemesPage, ANewFolderIsListedAtOnceAndDeletionsHappenThere) {
    const std::string other = folder.file("other themes");
    addTheme(themes, "same", Qt::red);
    addTheme(other, "same", Qt::blue);
    addTheme(other, "new");
    openOn(themes);
    // An empty folder answer acts as a cancelled picker and leaves the folder text as it was.
    folderAnswer = "";
    click("cmd_ThemesDirSelect");
    EXPECT_EQ(control<QLineEdit>("txtThemes_Dir")->text().toStdString(), themes);

    folderAnswer = other;
    click("cmd_ThemesDirSelect");
    EXPECT_EQ(control<QLineEdit>("txtThemes_Dir")->text().toStdString(), other);
    // The list follows the chosen folder at once, before anything is applied.
    EXPECT_EQ(listed(), (std::vector<std::string>{"new", "same"}));
    list()->setCurrentRow(1);
    EXPECT_EQ(previewColour(), QColor(Qt::blue));
    messages.answers = {true};
    click("btnThemes_Uninstall");
    EXPECT_EQ(listed(), std::vector<std::string>{"new"});
    // Only the copy in the chosen folder goes; the theme of the same name in the first folder is
    // untouched.
    EXPECT_FALSE(fileExists(other + "/same.kald"));
    EXPECT_TRUE(fileExists(themes + "/same.kald"));
    EXPECT_TRUE(fileExists(themes + "/same.bmp"));
    click("cmdApply");
    // The chosen folder reaches the settings only on Apply.
    EXPECT_EQ(saved("Themes", "Dir"), other);
}

TEST_F(ThemesPage, RestoringTheDefaultFolderListsItsThemes) {
    addTheme(themes, "mine");
    openOn(themes);
    // Showing page 7 first makes the themes page the one whose defaults CurrentPage restores.
    showPage(7);
    restoreAnswer = RestoreDefaultsChoice::CurrentPage;
    click("cmdRestoreDefaults");
    EXPECT_EQ(control<QLineEdit>("txtThemes_Dir")->text(), "c:\\program files\\kaleidon\\themes");
    // The default folder is a Windows path that names nothing here, so the refilled list is empty.
    EXPECT_EQ(list()->count(), 0);
}

TEST_F(ThemesPage, SwitchesSlidersAndTheLinkDoTheirWork) {
    open();
    const std::pair<const char*, const char*> boxes[] = {
        {"chkThemes_Enable", "Enable"},
        {"chkThemes_LoadLast", "LoadLast"},
        {"chkThemes_NameAlert", "NameAlert"},
        {"chkThemes_NameShow", "NameShow"},
    };
    for (const auto& [name, key] : boxes) {
        auto* box = control<QCheckBox>(name);
        // The expected value is read before the lambda runs, because arguments are evaluated
        // before expectOnlyChange is entered, so it is the opposite of the box's state before the
        // click.
        expectOnlyChange([&] { box->click(); }, "Themes", key, box->isChecked() ? "False" : "True");
    }
    auto* chance = control<Slider>("slrThemes_Chance");
    auto* frequency = control<Slider>("slrThemes_LoadFreq");
    EXPECT_EQ(chance->minimum(), 10);
    EXPECT_EQ(frequency->minimum(), 1);
    EXPECT_EQ(frequency->maximum(), 10);
    expectOnlyChange([&] { chance->setValue(55); }, "Themes", "Chance", "55");
    expectOnlyChange([&] { frequency->setValue(10); }, "Themes", "LoadFreq", "10");

    auto* link = control<LinkLabel>("Label10");
    EXPECT_EQ(link->text(), links::kThemes);
    // Sizing the label to its hint keeps the click, which QTest places at the widget's centre, on
    // the link text.
    link->resize(link->sizeHint());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(openedUrls, std::vector<std::string>{links::kThemes});
}

TEST_F(ThemesPage, ASliderTextThatIsNoNumberShowsItsDefaultAndTheRestIsFilled) {
    addTheme(themes, "kept");
    writeSettings("[Themes]\nLoadLast=False\nLoadFreq=often\nDir=" + themes + "\n");
    open();
    EXPECT_FALSE(control<QCheckBox>("chkThemes_LoadLast")->isChecked());
    // "often" is not a number, so the slider shows 1, while the other keys in the same section are
    // still read.
    EXPECT_EQ(control<Slider>("slrThemes_LoadFreq")->value(), 1);
    EXPECT_EQ(control<QLineEdit>("txtThemes_Dir")->text().toStdString(), themes);
    EXPECT_EQ(listed(), std::vector<std::string>{"kept"});
}

} // namespace
