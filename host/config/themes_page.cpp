/*
 * Builds the Themes page. It lists the themes in the folder held by the Themes "Dir" setting,
 * previews the current one, deletes the selected ones, and binds the remaining controls to Themes
 * keys. ListInstalledThemes refills themes_ and the list together, so a list row is also an index
 * into themes_. That refill runs when the dialog opens, as a binding step after the folder text is
 * shown, after a deletion and after a new folder is chosen. Each refill ends by previewing the
 * current row.
 */
#include "config/themes_page.h"

#include "common/host_texts.h"
#include "common/messages.h"
#include "config/configuration_services.h"
#include "config/controls/link_label.h"
#include "config/controls/picture_button.h"
#include "config/controls/picture_preview.h"
#include "config/controls/slider.h"
#include "config/dialog_pictures.h"
#include "config/dialog_texts.h"
#include "config/maker_links.h"
#include "config/page_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using settings::Section;

namespace {

constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 120;
constexpr int kChanceMinimum = 10;
constexpr int kChanceMaximum = 100;
constexpr int kLoadFrequencyMinimum = 1;
constexpr int kLoadFrequencyMaximum = 10;

} // namespace

ThemesPage::ThemesPage(PageContext& context) : ConfigurationPage(context) {
    lstThemes_Installed = named(new QListWidget, "lstThemes_Installed");
    // Several rows can be selected at once, and the delete button asks about each selected one.
    lstThemes_Installed->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* btnThemes_Uninstall = named(new QPushButton("Delete"), "btnThemes_Uninstall");
    imgTheme_preview =
        named(new PicturePreview({kPreviewWidth, kPreviewHeight}), "imgTheme_preview");
    auto* Label10 = named(new LinkLabel(links::kThemes), "Label10");

    auto* chkThemes_Enable = named(new QCheckBox("Auto load random theme"), "chkThemes_Enable");
    auto* chkThemes_LoadLast =
        named(new QCheckBox("Load last theme at startup"), "chkThemes_LoadLast");
    auto* chkThemes_NameAlert =
        named(new QCheckBox("Display theme name on load"), "chkThemes_NameAlert");
    auto* chkThemes_NameShow = named(new QCheckBox("Always show theme name"), "chkThemes_NameShow");
    txtThemes_Dir = named(new QLineEdit, "txtThemes_Dir");
    // The box is read-only, so the folder changes only through the folder button, which also
    // refills the list.
    txtThemes_Dir->setReadOnly(true);
    auto* cmd_ThemesDirSelect = named(pictureButton(folderPicture()), "cmd_ThemesDirSelect");
    auto* slrThemes_Chance = named(new Slider(kChanceMinimum, kChanceMaximum), "slrThemes_Chance");
    auto* slrThemes_LoadFreq =
        named(new Slider(kLoadFrequencyMinimum, kLoadFrequencyMaximum), "slrThemes_LoadFreq");

    auto* installed = frame("frmThemes_Installed", "Installed");
    auto* installedGrid = new QGridLayout(installed);
    // The list spans rows 0 to 2, and row 2 takes the spare height, which keeps the preview at the
    // top of its column.
    installedGrid->addWidget(lstThemes_Installed, 0, 0, 3, 1);
    installedGrid->addWidget(label("preview", imgTheme_preview), 0, 1);
    installedGrid->addWidget(imgTheme_preview, 1, 1);
    installedGrid->addWidget(btnThemes_Uninstall, 3, 0, Qt::AlignLeft);
    installedGrid->addWidget(new QLabel(texts::kMoreThemes), 4, 0, 1, 2);
    installedGrid->addWidget(Label10, 5, 0, 1, 2);
    installedGrid->setRowStretch(2, 1);

    auto* general = frame("frmThemes_General", "General");
    auto* generalGrid = new QGridLayout(general);
    int row = 0;
    for (QCheckBox* box :
         {chkThemes_Enable, chkThemes_LoadLast, chkThemes_NameAlert, chkThemes_NameShow})
        generalGrid->addWidget(box, row++, 0, 1, 2);
    generalGrid->addWidget(label("Themes directory", txtThemes_Dir), row++, 0, 1, 2);
    generalGrid->addWidget(txtThemes_Dir, row, 0);
    generalGrid->addWidget(cmd_ThemesDirSelect, row++, 1);
    generalGrid->addWidget(label("Chance of using a theme", slrThemes_Chance), row++, 0, 1, 2);
    generalGrid->addWidget(slrThemes_Chance, row++, 0, 1, 2);
    generalGrid->addWidget(label("Load theme frequency (min)", slrThemes_LoadFreq), row++, 0, 1, 2);
    generalGrid->addWidget(slrThemes_LoadFreq, row++, 0, 1, 2);
    // The row after the last slider takes the spare height, which keeps the controls packed at the
    // top.
    generalGrid->setRowStretch(row, 1);

    auto* columns = new QHBoxLayout(this);
    columns->addWidget(installed, 3);
    columns->addWidget(general, 2);

    // The preview handler treats any row outside themes_, including -1, as having no picture.
    connect(lstThemes_Installed, &QListWidget::currentRowChanged, this,
            &ThemesPage::lstThemes_Installed_Click);
    connect(btnThemes_Uninstall, &QPushButton::clicked, this,
            &ThemesPage::btnThemes_Uninstall_Click);
    connect(cmd_ThemesDirSelect, &QPushButton::clicked, this,
            &ThemesPage::cmd_ThemesDirSelect_Click);
    connect(Label10, &LinkLabel::clicked, this,
            [this] { context_.services.openUrl(links::kThemes); });

    // The binding runs these calls in the order given, so the list step must follow the Dir text
    // box to read the folder just shown.
    binding_.checkBox(chkThemes_LoadLast, Section::Themes, "LoadLast");
    binding_.checkBox(chkThemes_Enable, Section::Themes, "Enable");
    binding_.slider(slrThemes_LoadFreq, Section::Themes, "LoadFreq");
    binding_.slider(slrThemes_Chance, Section::Themes, "Chance");
    binding_.textBox(txtThemes_Dir, Section::Themes, "Dir");
    // The list shows the themes of the folder the page shows.
    binding_.step([this] { ListInstalledThemes(); });
    binding_.checkBox(chkThemes_NameAlert, Section::Themes, "NameAlert");
    binding_.checkBox(chkThemes_NameShow, Section::Themes, "NameShow");
}

// The first theme is chosen and previewed; an empty list previews nothing.
void ThemesPage::ListInstalledThemes() {
    themes_ = installedThemes(binding_.text(Section::Themes, "Dir"));
    {
        // Signals are blocked so that clearing the list and choosing row 0 do not each cause a
        // preview. The single preview follows once the block ends.
        const QSignalBlocker quiet(lstThemes_Installed);
        lstThemes_Installed->clear();
        for (const InstalledTheme& theme : themes_)
            lstThemes_Installed->addItem(QString::fromStdString(theme.name));
        if (!themes_.empty()) lstThemes_Installed->setCurrentRow(0);
    }
    // With no themes, the current row is -1 after the clear, so nothing is previewed.
    lstThemes_Installed_Click(lstThemes_Installed->currentRow());
}

// A preview that cannot be read as a picture shows as none.
void ThemesPage::lstThemes_Installed_Click(int row) {
    QPixmap picture;
    // A row in range that has no preview file, or whose file fails to load, leaves the picture
    // null.
    if (row >= 0 && static_cast<std::size_t>(row) < themes_.size())
        if (const auto file = themePreviewFile(themes_[std::size_t(row)]))
            picture.load(QString::fromStdString(*file));
    imgTheme_preview->setPicture(picture);
}

void ThemesPage::btnThemes_Uninstall_Click() {
    // The count is taken once. Nothing leaves the list or themes_ until the refill after the loop,
    // so each row stays a valid index into themes_.
    const int count = lstThemes_Installed->count();
    for (int row = 0; row < count; ++row) {
        if (!lstThemes_Installed->item(row)->isSelected()) continue;
        const InstalledTheme& theme = themes_[std::size_t(row)];
        // Each selected theme gets its own question, and answering no skips only that theme.
        if (context_.services.messages.askYesNo(texts::kDeleteThemeTitle,
                                                texts::kDeleteThemeQuestionBefore + theme.name +
                                                    texts::kDeleteThemeQuestionAfter))
            deleteTheme(theme);
    }
    // The list is refilled from the folder whether or not anything was deleted.
    ListInstalledThemes();
}

// A new folder shows its themes at once, so that the list never shows themes of another
// folder than the one the page shows and a deletion takes.
void ThemesPage::cmd_ThemesDirSelect_Click() {
    const std::string folder =
        context_.services.browseForFolder(context_.dialog, texts::kFolderPrompt);
    // An empty result leaves both the folder and the list as they were.
    if (folder.empty()) return;
    txtThemes_Dir->setText(QString::fromStdString(folder));
    // The setting takes the box's text rather than folder directly, so the box and the setting
    // hold the same text.
    binding_.text(Section::Themes, "Dir") = txtThemes_Dir->text().toStdString();
    ListInstalledThemes();
}
