#pragma once

#include "config/configuration_page.h"
#include "config/configuration_services.h"
#include "config/dialog_pages.h"
#include "config/settings_store.h"
#include "config/settings_values.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

class QBoxLayout;
class QTabWidget;
class frmNews;

// The configuration dialog: ten pages of settings, read from the settings file when it opens
// and written back, all of them, by OK and Apply once they pass the checks. Every page control
// writes its setting as it changes; nothing is collected from the controls before a save.
class configuration : public QDialog {
    Q_OBJECT

public:
    configuration(std::string settingsFile, ConfigurationServices services,
                  QWidget* parent = nullptr);

private:
    void InitDialog();
    void fitToScreen();
    void SettingsToControls();
    void showSettingsOrTheirDefaults();
    bool ValidateSettings();
    bool SaveSettings();
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdRestoreDefaults_Click();

    ConfigurationServices services_;
    SettingsStore store_;
    SettingsValues values_;
    std::int32_t chosenColour_ = 0;
    PageContext context_;
    QTabWidget* tab;
    // One row, or two on a narrow screen.
    QBoxLayout* buttonRows_;
    // By tab.
    std::array<ConfigurationPage*, settings::kPageCount> pages_{};
    // None without a browser to show the news in.
    frmNews* frmNews_ = nullptr;
};
