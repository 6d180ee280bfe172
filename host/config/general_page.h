/*
 * Declares the General page, whose controls are kept as members so that the settings binding, the
 * click handlers and validation can reach them after construction.
 */
#pragma once

#include "config/configuration_page.h"

#include <map>
#include <string_view>

class ColourSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class Slider;

// Display mode, wallpaper, screen shots, on-screen text, switches and speed.
class GeneralPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit GeneralPage(PageContext& context);

    // The minimum speed must not lie above the maximum.
    void addValidationInput(ValidationInput& input) const override;

private:
    // at throws std::out_of_range for a key that the map does not hold.
    QCheckBox* box(std::string_view key) const { return checkBoxes_.at(key); }
    void bindSettings();
    void showResolution();
    void cboGeneral_Res_Click(int index);
    void cmd_ScreenshotsDirSelect_Click();
    void applySpeedLock(bool locked);

    // Keyed by the first column of the check box table; std::map compares string_view keys by
    // their characters, so any literal with the same text finds the box.
    std::map<std::string_view, QCheckBox*> checkBoxes_;
    QComboBox* cboGeneral_Res;
    QComboBox* cboGeneral_WallpaperColour;
    QLineEdit* txtGenral_ScreenshotsDir;
    ColourSwatch* shpGeneral_TextColour;
    ColourSwatch* shpGeneral_BackgroundColour;
    Slider* slrGeneral_MessageDelay;
    Slider* slrGeneral_SpeedMin;
    Slider* slrGeneral_SpeedMax;
    Slider* slrGeneral_SpeedChangeChance;
    QLabel* speedMinimumLabel_;
    QLabel* speedMaximumLabel_;
    QLabel* changeChanceLabel_;
};
