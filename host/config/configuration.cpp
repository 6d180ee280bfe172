#include "config/configuration.h"

#include "common/host_texts.h"
#include "common/messages.h"
#include "config/about_page.h"
#include "config/camera_page.h"
#include "config/clock_page.h"
#include "config/controls/page_scroller.h"
#include "config/cube_page.h"
#include "config/dialog_pictures.h"
#include "config/dialog_texts.h"
#include "config/free_area_placement.h"
#include "config/frm_news.h"
#include "config/general_page.h"
#include "config/help_page.h"
#include "config/lights_page.h"
#include "config/restore_defaults.h"
#include "config/save_failure.h"
#include "config/textures_page.h"
#include "config/themes_page.h"
#include "config/tunnel_page.h"
#include "config/validation.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using PageMaker = ConfigurationPage* (*)(PageContext&);

template <class Page> ConfigurationPage* makePage(PageContext& context) {
    return new Page(context);
}

// The pages by tab.
const std::array<PageMaker, settings::kPageCount> kPageMakers = {
    &makePage<GeneralPage>,  // General
    &makePage<CameraPage>,   // Camera
    &makePage<LightsPage>,   // Lights
    &makePage<TexturesPage>, // Textures
    &makePage<TunnelPage>,   // Tunnel
    &makePage<CubePage>,     // Cube
    &makePage<ClockPage>,    // Clock
    &makePage<ThemesPage>,   // Themes
    &makePage<HelpPage>,     // Help
    &makePage<AboutPage>,    // About
};

// Room for the window manager's frame, which is not known before the window is shown: as Qt's
// own placement of dialogs guesses, 10 pixels at the sides and below, 40 above.
const QSize kFrameAllowance(2 * 10, 40 + 10);

QPushButton* button(const char* name, const char* caption) {
    auto* made = new QPushButton(caption);
    made->setObjectName(name);
    return made;
}

} // namespace

configuration::configuration(std::string settingsFile, ConfigurationServices services,
                             QWidget* parent)
    : QDialog(parent), services_(std::move(services)),
      store_(std::move(settingsFile)), context_{values_, services_, chosenColour_, this} {
    setWindowTitle(QString::fromUtf8(texts::kConfigurationTitle));

    tab = new QTabWidget;
    tab->setObjectName("tab");
    // Every tab in sight: the dialog is as wide as its row of tabs.
    tab->setUsesScrollButtons(false);
    for (std::size_t index = 0; index < settings::kPageCount; ++index) {
        pages_[index] = kPageMakers[index](context_);
        tab->addTab(new PageScroller(pages_[index]), pagePicture(index),
                    settings::kDialogPages[index].caption);
    }

    auto* cmdRestoreDefaults = button("cmdRestoreDefaults", texts::kRestoreDefaults);
    auto* btnNews = button("btnNews", texts::kNews);
    btnNews->setIcon(newsPicture());
    btnNews->setEnabled(bool(services_.newsBrowser));
    auto* cmdOK = button("cmdOK", texts::kOk);
    cmdOK->setDefault(true);
    auto* cmdApply = button("cmdApply", texts::kApply);
    auto* cmdCancel = button("cmdCancel", texts::kCancel);
    connect(cmdOK, &QPushButton::clicked, this, &configuration::cmdOK_Click);
    connect(cmdApply, &QPushButton::clicked, this, &configuration::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdRestoreDefaults, &QPushButton::clicked, this,
            &configuration::cmdRestoreDefaults_Click);
    connect(btnNews, &QPushButton::clicked, this, [this] { frmNews_->open(); });

    // The settings' buttons at the left, the closing ones at the right; on a screen too narrow
    // for one row, the closing ones go below the others.
    auto* settingsButtons = new QHBoxLayout;
    settingsButtons->addWidget(cmdRestoreDefaults);
    settingsButtons->addWidget(btnNews);
    settingsButtons->addStretch();
    auto* closingButtons = new QHBoxLayout;
    closingButtons->addStretch();
    closingButtons->addWidget(cmdOK);
    closingButtons->addWidget(cmdApply);
    closingButtons->addWidget(cmdCancel);
    buttonRows_ = new QBoxLayout(QBoxLayout::LeftToRight);
    buttonRows_->addLayout(settingsButtons);
    buttonRows_->addLayout(closingButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    layout->addLayout(buttonRows_);

    InitDialog();
    fitToScreen();
}

// Where the screen's free area has room, the dialog has the size that its pages and its whole
// row of tabs want, fixed, as it has always had. Elsewhere it takes the room there is: its
// pages scroll, its tabs get scroll buttons, and it may be made larger up to its full size.
void configuration::fitToScreen() {
    const QSize wanted = sizeHint();
    const QSize room = screen()->availableGeometry().size() - kFrameAllowance;
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    tab->setUsesScrollButtons(true);
    // The layout still holds the smallest size of the whole row of tabs.
    tab->updateGeometry();
    if (minimumSizeHint().width() > room.width())
        buttonRows_->setDirection(QBoxLayout::TopToBottom);
    const QSize full = sizeHint();
    setMaximumSize(full);
    resize(full.boundedTo(room));
    // Of the free area's size, it fits there only where it lies: not where a window manager
    // would centre it with a frame larger than the allowance, or place it below other windows.
    placeWithinFreeArea(this);
}

void configuration::InitDialog() {
    store_.load(values_);
    showSettingsOrTheirDefaults();
    tab->setCurrentIndex(settings::kAboutPage);
    // Made hidden, the news window starts loading its page now.
    if (services_.newsBrowser)
        frmNews_ = new frmNews(services_.newsBrowser(), services_.openUrl, this);
    for (ConfigurationPage* page : pages_) page->dialogOpened();
}

// Pages are filled in the order of their sections in the settings file.
void configuration::SettingsToControls() {
    for (const settings::Section section : settings::kSections)
        for (std::size_t index = 0; index < settings::kPageCount; ++index)
            if (settings::kDialogPages[index].section == section) pages_[index]->showSettings();
}

// A setting that its control cannot show (no number where a slider wants one) takes its
// default, and the filling starts again, until every control shows its setting. Stopping there
// would leave the later controls as they were made: no tunnel side ticked, so that OK refuses
// over a page the user never saw, and a save would write that made state over the settings.
void configuration::showSettingsOrTheirDefaults() {
    showTakingDefaults(values_, [this] { SettingsToControls(); });
}

bool configuration::ValidateSettings() {
    ValidationInput input;
    for (const ConfigurationPage* page : pages_) page->addValidationInput(input);
    const std::vector<ValidationProblem> problems = validateSettings(input);
    for (const ValidationProblem& problem : problems)
        services_.messages.showWarning(texts::kConfigurationErrorTitle, validationMessage(problem));
    return problems.empty();
}

bool configuration::SaveSettings() {
    const SaveResult result = store_.save(values_);
    if (result.outcome == SaveOutcome::Saved) return true;
    services_.messages.showWarning(texts::kConfigurationErrorTitle,
                                   saveFailure(result, store_.settingsFile()));
    return false;
}

void configuration::cmdOK_Click() {
    if (ValidateSettings() && SaveSettings()) accept();
}

void configuration::cmdApply_Click() {
    if (ValidateSettings()) SaveSettings();
}

void configuration::cmdRestoreDefaults_Click() {
    const auto index = static_cast<std::size_t>(tab->currentIndex());
    const RestoreDefaultsChoice choice =
        services_.askRestoreDefaults(this, index, settings::kDialogPages[index].caption);
    if (choice == RestoreDefaultsChoice::Nothing) return;
    restoreDefaults(values_, choice, index);
    try {
        SettingsToControls();
    } catch (const SettingNotShown& error) {
        services_.messages.showWarning(texts::kConfigurationErrorTitle,
                                       std::string(texts::kNotAllShown) + "\r\n\r\n" +
                                           error.what());
    }
}
