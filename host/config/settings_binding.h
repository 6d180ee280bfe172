#pragma once

#include "common/settings_keys.h"
#include "common/settings_lists.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CaptionFrame;
class ColourSwatch;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QString;
class SettingsValues;
class Slider;

// A setting whose text its control cannot show (a slider given a text that is no number; a
// colour component beyond 16 bits).
class SettingNotShown : public std::runtime_error {
public:
    SettingNotShown(std::string key, const std::string& text);

    // Section/Key
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// "Section/Key", as messages name a setting.
std::string settingName(settings::Section section, std::string_view key);
// The place in settings::settingKeys() of the key that settingName named; none for a name it
// does not give.
std::optional<std::size_t> settingNamed(std::string_view name);

// A setting's text as a text box shows it: bytes that are not UTF-8 show as Windows-1252.
QString textShown(const std::string& text);

// Puts a setting's text into a slider by the rule of SettingsBinding::slider, for pages whose
// sliders edit one key or another depending on what the page shows. The rounding reads the
// text as a number; it gives none where the text is no number.
void showInSlider(Slider* slider, const std::string& text, const std::string& name,
                  std::optional<std::int32_t> (*rounding)(std::string_view));

// Runs a showing of settings; where it stops at a setting that cannot be shown, that setting
// takes its key's default and the showing runs again, until it runs through. Stopping there
// would leave the controls after it showing what they showed before (made state, or another
// light's or layer's settings), which a save would then write. Ends early only at a setting
// whose default cannot be shown either, which would stop every round at the same place.
void showTakingDefaults(SettingsValues& values, const std::function<void()>& show);

// Binds a page's controls to the settings they edit. Each control writes its setting the
// moment it changes, through the change signals that also fire for changes made from code, so
// that showing a setting the control cannot hold faithfully stores what it then shows.
// show() puts every setting into its control in the order the controls were bound.
class SettingsBinding {
public:
    explicit SettingsBinding(SettingsValues& values);

    // Ticked for exactly "True"; stores "True" when ticked, "False" in any other state.
    void checkBox(QCheckBox* box, settings::Section section, std::string_view key);
    // The same for the check box in a frame's caption.
    void captionBox(CaptionFrame* frame, settings::Section section, std::string_view key);
    // Stands at the text read as a number and rounded down, or at the nearest end of its range
    // for a number outside it; stores each new value as decimal text, when the filter (if
    // any) accepts it.
    void slider(Slider* slider, settings::Section section, std::string_view key,
                std::function<bool(int)> stores = {});
    // Shows the text as textShown gives it; storing is the page's business.
    void textBox(QLineEdit* box, settings::Section section, std::string_view key);
    // Fills with the colour of the three component keys; storing is the page's business.
    void colourSwatch(ColourSwatch* swatch, settings::Section section, std::string_view red,
                      std::string_view green, std::string_view blue);
    // The list holds the names in order. Selects the name equal to the text, and leaves the
    // selection alone when there is none; stores the name of the entry chosen.
    void list(QComboBox* list, settings::Section section, std::string_view key,
              const settings::NameList& names);
    // Option buttons, one per name, their ids the names' places. Selects the button of the
    // name equal to the text, or the fallback's button when there is none; stores the name of
    // the button chosen.
    void optionPair(QButtonGroup* options, settings::Section section, std::string_view key,
                    const settings::NameList& names, int fallback);
    // A step of the page's own, run in its place among the others.
    void step(std::function<void()> show);

    // Throws SettingNotShown at the first setting that cannot be shown; the controls after it
    // keep what they showed.
    void show() const;

    std::string& text(settings::Section section, std::string_view key);

private:
    SettingsValues& values_;
    std::vector<std::function<void()>> steps_;
};
