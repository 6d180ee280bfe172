#pragma once

#include "config/settings_binding.h"

#include <QWidget>
#include <cstdint>

class ColourSwatch;
struct ConfigurationServices;
struct ValidationInput;
class SettingsValues;

// What the dialog gives each of its pages.
struct PageContext {
    SettingsValues& values;
    ConfigurationServices& services;
    // The colour last chosen with any colour button of the dialog.
    std::int32_t& chosenColour;
    // The owner of the choosers that the pages open.
    QWidget* dialog;
};

// One page of the configuration dialog: its controls, bound to the settings they edit.
class ConfigurationPage : public QWidget {
    Q_OBJECT

public:
    explicit ConfigurationPage(PageContext& context);

    // The page's share of showing every setting; throws SettingNotShown where it stops.
    void showSettings() const { binding_.show(); }

    // What the page's controls tell the checks made before saving.
    virtual void addValidationInput(ValidationInput&) const {}

    // Once the dialog has opened, after every setting has been shown.
    virtual void dialogOpened() {}

protected:
    // Asks for a colour; a chosen one becomes the dialog's colour, fills the swatch and is
    // stored as its three components.
    void chooseColour(ColourSwatch* swatch, settings::Section section, const char* red,
                      const char* green, const char* blue);

    PageContext& context_;
    SettingsBinding binding_;
};
