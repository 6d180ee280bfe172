/*
 * Builds the General page of the configuration dialog: check boxes made from a table keyed by
 * setting name, two combo boxes, four sliders, two colour swatches and a read-only folder box,
 * laid out in two columns of captioned frames. bindSettings then registers, in a fixed order, each
 * control with binding_ against a key of the General section, plus steps of code that run among
 * them. The resolution list has no key of its own: its entries stand for ResWidth, ResHeight and
 * ResDepth together, read by showResolution and written by cboGeneral_Res_Click. The speed lock
 * switch enables or disables every variable-speed control, and addValidationInput hands the two
 * speed slider positions to validation.
 */
#include "config/general_page.h"

#include "common/host_texts.h"
#include "config/configuration_services.h"
#include "config/controls/caption_frame.h"
#include "config/controls/colour_swatch.h"
#include "config/controls/picture_button.h"
#include "config/controls/slider.h"
#include "config/dialog_pictures.h"
#include "config/page_widgets.h"
#include "config/resolution_modes.h"
#include "config/validation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using settings::Section;

namespace {

// Each row gives the key that box() looks up and that the setting uses, the control's object name
// and its caption; every key passed to box() must appear here, or checkBoxes_.at throws
// std::out_of_range.
const CheckBoxText kCheckBoxes[] = {
    {"Vsync", "chkGeneral_VSync", "Wait for VSync"},
    {"Dithering", "chkGeneral_Dithering", "Enable dithering"},
    {"AA", "chkGeneral_AA", "Enable 2x anti aliasing"},
    {"UseDesktopRes", "chkGeneral_UseDesktopRes", "Use desktop resolution"},
    {"PreventSysKeys", "chkGeneral_PreventSysKeys", "Prevent system keys"},
    {"DisableInteractive", "chkGeneral_DisableInteractive", "Disable interactive mode "},
    {"StartLocked", "chkGeneral_StartLocked", "Enable 'locked' mode at startup"},
    {"Wireframe", "chkGeneral_Wireframe", "Enable wire frame mode"},
    {"Fade", "chkGeneral_Fade", "Enable fade in / out"},
    {"ShowFPS", "chkGeneral_ShowFPS", "Show frames per second counters"},
    {"ShowLogo", "chkGeneral_ShowLogo", "Show Kaleidon watermark"},
    {"AutoGenRandomWallpaper", "chkgeneral_AutoGenRandomWallpaper",
     "Auto generate random wallpaper"},
    {"ShowBackground", "chkGeneral_ShowBackground", "Enable background"},
    {"SpeedVariable", "chkGeneral_SpeedVariable", "Variable random speed"},
    {"SpeedLock", "chkGeneral_SpeedLock", "Lock to 60 FPS"},
};

// The check boxes shown one after another, between the background colour and the speed lock.
const char* const kSwitchesInShowingOrder[] = {
    "ShowBackground", "ShowFPS",     "ShowLogo",           "Fade",
    "Wireframe",      "StartLocked", "DisableInteractive", "PreventSysKeys"};

// Both speed sliders run from 6 to 90; the change chance runs from 0 to 20000, moving 100 per
// small step and 400 per large step.
constexpr int kSpeedMinimum = 6;
constexpr int kSpeedMaximum = 90;
constexpr int kMessageDelayMaximum = 10;
constexpr int kChanceMaximum = 20000;
constexpr int kChanceSmallStep = 100;
constexpr int kChanceLargeStep = 400;

} // namespace

GeneralPage::GeneralPage(PageContext& context) : ConfigurationPage(context) {
    checkBoxes_ = makeCheckBoxes(kCheckBoxes);

    // Filled before anything listens: a combo box selects its first entry as it is added.
    cboGeneral_Res = named(new QComboBox, "cboGeneral_Res");
    for (const settings::ResolutionMode& mode : settings::kResolutionModes)
        cboGeneral_Res->addItem(mode.entry);
    // Undoes the automatic selection of the first entry, so the list shows nothing until the
    // settings are shown.
    cboGeneral_Res->setCurrentIndex(-1);
    cboGeneral_WallpaperColour = named(new QComboBox, "cboGeneral_WallpaperColour");
    for (const std::string_view name : settings::kWallpaperColours)
        cboGeneral_WallpaperColour->addItem(QString::fromUtf8(name.data(), int(name.size())));
    // Cleared for the same reason as the resolution list.
    cboGeneral_WallpaperColour->setCurrentIndex(-1);

    txtGenral_ScreenshotsDir = named(new QLineEdit, "txtGenral_ScreenshotsDir");
    // The folder changes only through the folder button, which writes the box and the setting
    // together.
    txtGenral_ScreenshotsDir->setReadOnly(true);
    auto* cmd_ScreenshotsDirSelect =
        named(pictureButton(folderPicture()), "cmd_ScreenshotsDirSelect");
    shpGeneral_TextColour = named(new ColourSwatch, "shpGeneral_TextColour");
    shpGeneral_BackgroundColour = named(new ColourSwatch, "shpGeneral_BackgroundColour");
    auto* cmdGeneral_SetTextColour =
        named(pictureButton(colourPicture()), "cmdGeneral_SetTextColour");
    auto* cmdGeneral_SetBackgroundColour =
        named(pictureButton(colourPicture()), "cmdGeneral_SetBackgroundColour");

    slrGeneral_MessageDelay = named(new Slider(0, kMessageDelayMaximum), "slrGeneral_MessageDelay");
    slrGeneral_SpeedMin = named(new Slider(kSpeedMinimum, kSpeedMaximum), "slrGeneral_SpeedMin");
    slrGeneral_SpeedMax = named(new Slider(kSpeedMinimum, kSpeedMaximum), "slrGeneral_SpeedMax");
    slrGeneral_SpeedChangeChance =
        named(new Slider(0, kChanceMaximum, kChanceSmallStep, kChanceLargeStep),
              "slrGeneral_SpeedChangeChance");
    // The three speed labels are kept as members so that applySpeedLock can enable and disable
    // them along with their sliders.
    speedMinimumLabel_ = named(label("Minimum speed ", slrGeneral_SpeedMin), "Label78");
    changeChanceLabel_ = named(label("Change chance", slrGeneral_SpeedChangeChance), "Label79");
    speedMaximumLabel_ = named(label("Maximum speed ", slrGeneral_SpeedMax), "Label81");

    auto* gfx = frame("FramePlus3", "GFX");
    auto* gfxLayout = new QGridLayout(gfx);
    gfxLayout->addWidget(box("Vsync"), 0, 0, 1, 2);
    gfxLayout->addWidget(box("Dithering"), 1, 0, 1, 2);
    gfxLayout->addWidget(box("AA"), 2, 0, 1, 2);
    gfxLayout->addWidget(label("Resolution", cboGeneral_Res), 3, 0);
    gfxLayout->addWidget(cboGeneral_Res, 3, 1);
    gfxLayout->addWidget(box("UseDesktopRes"), 4, 0, 1, 2);

    auto* misc = frame("FramePlus1", "Miscellaneous");
    auto* miscLayout = new QVBoxLayout(misc);
    // The order of this list is the order of the boxes in the frame, top to bottom.
    for (const char* key : {"PreventSysKeys", "DisableInteractive", "StartLocked", "Wireframe",
                            "Fade", "ShowFPS", "ShowLogo"})
        miscLayout->addWidget(box(key));

    auto* screenshots = frame("frmGeneral_Screenshots", "Screen shots");
    auto* screenshotsLayout = new QGridLayout(screenshots);
    screenshotsLayout->addWidget(label("Screen shots directory", txtGenral_ScreenshotsDir), 0, 0, 1,
                                 2);
    screenshotsLayout->addWidget(txtGenral_ScreenshotsDir, 1, 0);
    screenshotsLayout->addWidget(cmd_ScreenshotsDirSelect, 1, 1);

    auto* wallpaper = frame("frmGeneral_Wallpaper", "Wallpaper");
    auto* wallpaperLayout = new QGridLayout(wallpaper);
    wallpaperLayout->addWidget(label("Force colour scale", cboGeneral_WallpaperColour), 0, 0);
    wallpaperLayout->addWidget(cboGeneral_WallpaperColour, 0, 1);
    wallpaperLayout->addWidget(box("AutoGenRandomWallpaper"), 1, 0, 1, 2);

    auto* text = frame("frmGeneral_RealtimeStats", "Text");
    auto* textLayout = new QGridLayout(text);
    // Row 0 spans all three columns; rows 1 and 2 hold caption, swatch and picture button side by
    // side.
    textLayout->addWidget(box("ShowBackground"), 0, 0, 1, 3);
    textLayout->addWidget(label("Fore colour", cmdGeneral_SetTextColour), 1, 0);
    textLayout->addWidget(shpGeneral_TextColour, 1, 1);
    textLayout->addWidget(cmdGeneral_SetTextColour, 1, 2);
    textLayout->addWidget(label("Back colour", cmdGeneral_SetBackgroundColour), 2, 0);
    textLayout->addWidget(shpGeneral_BackgroundColour, 2, 1);
    textLayout->addWidget(cmdGeneral_SetBackgroundColour, 2, 2);
    textLayout->addWidget(label("Message delay (secs)", slrGeneral_MessageDelay), 3, 0);
    textLayout->addWidget(slrGeneral_MessageDelay, 3, 1, 1, 2);

    auto* speed = frame("frmGeneral_Speed", "Speed");
    auto* speedLayout = new QGridLayout(speed);
    speedLayout->addWidget(box("SpeedLock"), 0, 0, 1, 2);
    speedLayout->addWidget(box("SpeedVariable"), 1, 0, 1, 2);
    speedLayout->addWidget(speedMinimumLabel_, 2, 0);
    speedLayout->addWidget(slrGeneral_SpeedMin, 2, 1);
    speedLayout->addWidget(speedMaximumLabel_, 3, 0);
    speedLayout->addWidget(slrGeneral_SpeedMax, 3, 1);
    speedLayout->addWidget(changeChanceLabel_, 4, 0);
    speedLayout->addWidget(slrGeneral_SpeedChangeChance, 4, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(gfx);
    left->addWidget(misc);
    left->addWidget(screenshots);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(wallpaper);
    right->addWidget(text);
    right->addWidget(speed);
    right->addStretch();
    auto* columns = new QHBoxLayout(this);
    // Equal stretch factors give the two columns the same share of the page's width.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    connect(cmd_ScreenshotsDirSelect, &QPushButton::clicked, this,
            &GeneralPage::cmd_ScreenshotsDirSelect_Click);
    // The swatch and the three R, G, B keys passed here match the ones bindSettings binds to the
    // same swatch.
    connect(cmdGeneral_SetTextColour, &QPushButton::clicked, this, [this] {
        chooseColour(shpGeneral_TextColour, Section::General, "TextColourR", "TextColourG",
                     "TextColourB");
    });
    connect(cmdGeneral_SetBackgroundColour, &QPushButton::clicked, this, [this] {
        chooseColour(shpGeneral_BackgroundColour, Section::General, "BackgroundColourR",
                     "BackgroundColourG", "BackgroundColourB");
    });
    // stateChanged reports only changes, so the lock is applied once more by a binding step for
    // the state the box is given while the settings are shown.
    connect(box("SpeedLock"), &QCheckBox::stateChanged, this,
            [this](int state) { applySpeedLock(state == Qt::Checked); });
    // Connected only after the list was filled and cleared, so building the list stores nothing
    // into the resolution keys.
    connect(cboGeneral_Res, &QComboBox::currentIndexChanged, this,
            &GeneralPage::cboGeneral_Res_Click);
    // Bound last, once every control exists and its handlers are connected, so a control set while
    // showing a setting runs the same handler as a change by the user.
    bindSettings();
}

void GeneralPage::bindSettings() {
    for (const char* key : {"AA", "Dithering", "UseDesktopRes"})
        binding_.checkBox(box(key), Section::General, key);
    // The resolution is shown at this point of the order, from the three resolution keys rather
    // than from one key.
    binding_.step([this] { showResolution(); });
    binding_.checkBox(box("AutoGenRandomWallpaper"), Section::General, "AutoGenRandomWallpaper");
    binding_.list(cboGeneral_WallpaperColour, Section::General, "WallpaperColour",
                  settings::kWallpaperColours);
    // The text box is bound like any other, although only the folder button changes it.
    binding_.textBox(txtGenral_ScreenshotsDir, Section::General, "ScreenshotsDir");
    binding_.colourSwatch(shpGeneral_TextColour, Section::General, "TextColourR", "TextColourG",
                          "TextColourB");
    binding_.colourSwatch(shpGeneral_BackgroundColour, Section::General, "BackgroundColourR",
                          "BackgroundColourG", "BackgroundColourB");
    for (const char* key : kSwitchesInShowingOrder)
        binding_.checkBox(box(key), Section::General, key);
    // SpeedLock is bound before the step below, so the step reads the box after it shows the
    // setting.
    binding_.checkBox(box("SpeedLock"), Section::General, "SpeedLock");
    // The box may already show the setting, and then reports no change to act on.
    binding_.step([this] { applySpeedLock(box("SpeedLock")->isChecked()); });
    // SpeedVariable is bound before the sliders it sits above.
    binding_.checkBox(box("SpeedVariable"), Section::General, "SpeedVariable");
    // The minimum is kept only while it lies below the maximum.
    binding_.slider(slrGeneral_SpeedMin, Section::General, "SpeedMin",
                    [this](int value) { return value < slrGeneral_SpeedMax->value(); });
    // SpeedMax has no test of its own; addValidationInput later passes both slider positions so
    // that the pair can be checked together.
    binding_.slider(slrGeneral_SpeedMax, Section::General, "SpeedMax");
    binding_.slider(slrGeneral_SpeedChangeChance, Section::General, "SpeedChangeChance");
    binding_.checkBox(box("Vsync"), Section::General, "Vsync");
    binding_.slider(slrGeneral_MessageDelay, Section::General, "MessageDelay");
}

// The list starts from no selection each time, so that choosing the entry stores its numbers
// even when it was selected before: a mode that no entry matches becomes the first entry's.
void GeneralPage::showResolution() {
    // The three keys are read as text, and resolutionModeFor turns them into an index into
    // settings::kResolutionModes.
    const std::size_t entry = settings::resolutionModeFor(
        binding_.text(Section::General, "ResWidth"), binding_.text(Section::General, "ResHeight"),
        binding_.text(Section::General, "ResDepth"));
    // Example: with entry 2 already selected, going to -1 and then to 2 makes two changes; the -1
    // is ignored by cboGeneral_Res_Click and the 2 writes entry 2's width, height and depth.
    cboGeneral_Res->setCurrentIndex(-1);
    cboGeneral_Res->setCurrentIndex(static_cast<int>(entry));
}

void GeneralPage::cboGeneral_Res_Click(int index) {
    // Catches the -1 that showResolution sets and any index past the table, writing nothing for
    // either.
    if (index < 0 || static_cast<std::size_t>(index) >= settings::kResolutionModes.size()) return;
    const settings::ResolutionMode& mode = settings::kResolutionModes[std::size_t(index)];
    // The three keys are always written together from one table row, so they never describe
    // different modes.
    binding_.text(Section::General, "ResWidth") = mode.width;
    binding_.text(Section::General, "ResHeight") = mode.height;
    binding_.text(Section::General, "ResDepth") = mode.depth;
}

void GeneralPage::cmd_ScreenshotsDirSelect_Click() {
    const std::string folder =
        context_.services.browseForFolder(context_.dialog, texts::kFolderPrompt);
    // An empty answer leaves both the box and the setting as they were.
    if (folder.empty()) return;
    txtGenral_ScreenshotsDir->setText(QString::fromStdString(folder));
    // The setting takes the box's own text, so the box and the setting hold the same string.
    binding_.text(Section::General, "ScreenshotsDir") =
        txtGenral_ScreenshotsDir->text().toStdString();
}

// Unlocking enables every one of these controls, whatever the variable speed box holds.
void GeneralPage::applySpeedLock(bool locked) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             box("SpeedVariable"), slrGeneral_SpeedMin, slrGeneral_SpeedMax,
             slrGeneral_SpeedChangeChance, speedMinimumLabel_, changeChanceLabel_,
             speedMaximumLabel_})
        control->setEnabled(!locked);
}

// The sliders' positions are passed, not the stored text, so validation sees what the page shows.
void GeneralPage::addValidationInput(ValidationInput& input) const {
    input.speedMinimum = slrGeneral_SpeedMin->value();
    input.speedMaximum = slrGeneral_SpeedMax->value();
}
