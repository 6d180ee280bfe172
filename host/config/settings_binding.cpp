/*
 * Connects page controls to the setting texts held in SettingsValues. Each bind method does two
 * things. It connects the control's change signal so that the setting's text is written directly,
 * and it queues a show step that reads the text into the control. show() runs the steps in bind
 * order. A step that cannot show its text throws SettingNotShown. showTakingDefaults catches that,
 * resets that one setting to its default and runs the whole show again.
 */
#include "config/settings_binding.h"

#include "common/text_encoding.h"
#include "config/controls/caption_frame.h"
#include "config/controls/colour_swatch.h"
#include "config/controls/slider.h"
#include "config/setting_conversions.h"
#include "config/settings_values.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <array>

std::string settingName(settings::Section section, std::string_view key) {
    return std::string(settings::sectionName(section)) + "/" + std::string(key);
}

// Builds each key's name and compares it, so the first key whose name matches is returned.
std::optional<std::size_t> settingNamed(std::string_view name) {
    const auto& keys = settings::settingKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (settingName(keys[i].section, keys[i].name) == name) return i;
    return std::nullopt;
}

QString textShown(const std::string& text) { return QString::fromStdString(utf8ForShowing(text)); }

void showInSlider(Slider* slider, const std::string& text, const std::string& name,
                  std::optional<std::int32_t> (*rounding)(std::string_view)) {
    const auto position = rounding(text);
    // The setting's name goes with the exception, so showTakingDefaults can find which setting to
    // reset.
    if (!position) throw SettingNotShown(name, text);
    slider->showValue(*position);
}

void showTakingDefaults(SettingsValues& values, const std::function<void()>& show) {
    for (;;) {
        try {
            show();
            return;
        } catch (const SettingNotShown& error) {
            const auto index = settingNamed(error.key());
            const char* fallback = index ? settings::settingKeys()[*index].defaultText : nullptr;
            // Stops when the name is unknown, the key has no default, or the text already holds
            // its default, since another round would fail the same way.
            if (!fallback || values[*index] == fallback) return;
            values[*index] = fallback;
        }
    }
}

// The base class is built before key_, so the message uses key before it is moved.
SettingNotShown::SettingNotShown(std::string key, const std::string& text)
    : std::runtime_error(key + " holds \"" + text + "\", which its control cannot show"),
      key_(std::move(key)) {}

SettingsBinding::SettingsBinding(SettingsValues& values) : values_(values) {}

std::string& SettingsBinding::text(settings::Section section, std::string_view key) {
    return values_.text(section, key);
}

void SettingsBinding::checkBox(QCheckBox* box, settings::Section section, std::string_view key) {
    // The connection and the step both hold a pointer to the text returned by
    // SettingsValues::text, and both work on that storage directly.
    std::string* member = &text(section, key);
    QObject::connect(box, &QCheckBox::stateChanged,
                     [member](int state) { *member = switchText(state == Qt::Checked); });
    // The signal fires only when the state changes. So a non-"True" text such as "true" is written
    // back as "False" only when the box was ticked before the show.
    steps_.push_back([box, member] { box->setChecked(isTrueText(*member)); });
}

void SettingsBinding::captionBox(CaptionFrame* frame, settings::Section section,
                                 std::string_view key) {
    std::string* member = &text(section, key);
    QObject::connect(frame, &CaptionFrame::toggled,
                     [member](bool ticked) { *member = switchText(ticked); });
    steps_.push_back([frame, member] { frame->setChecked(isTrueText(*member)); });
}

void SettingsBinding::slider(Slider* slider, settings::Section section, std::string_view key,
                             std::function<bool(int)> stores) {
    std::string* member = &text(section, key);
    QObject::connect(slider, &Slider::valueChanged, [member, stores](int value) {
        // With no filter every value is stored; a filter that refuses a value leaves the text as
        // it was.
        if (!stores || stores(value)) *member = std::to_string(value);
    });
    // The name is captured by value so that the step can name the setting when it throws.
    steps_.push_back([slider, member, name = settingName(section, key)] {
        showInSlider(slider, *member, name, sliderPosition);
    });
}

void SettingsBinding::textBox(QLineEdit* box, settings::Section section, std::string_view key) {
    // Const and never connected, so this binding never writes the text.
    const std::string* member = &text(section, key);
    steps_.push_back([box, member] { box->setText(textShown(*member)); });
}

void SettingsBinding::colourSwatch(ColourSwatch* swatch, settings::Section section,
                                   std::string_view red, std::string_view green,
                                   std::string_view blue) {
    struct Component {
        const std::string* text;
        std::string name;
    };
    const std::array<Component, 3> parts = {{{&text(section, red), settingName(section, red)},
                                             {&text(section, green), settingName(section, green)},
                                             {&text(section, blue), settingName(section, blue)}}};
    // parts is copied into the step, names included, so the array built here can go away.
    steps_.push_back([swatch, parts] {
        // Every component is checked first, so the throw names the first component that fails.
        // After that the dereference below always has a value.
        for (const Component& part : parts)
            if (!roundToInt16(leadingNumber(*part.text)))
                throw SettingNotShown(part.name, *part.text);
        swatch->setFillColour(*colourFromTexts(*parts[0].text, *parts[1].text, *parts[2].text));
    });
}

void SettingsBinding::list(QComboBox* list, settings::Section section, std::string_view key,
                           const settings::NameList& names) {
    std::string* member = &text(section, key);
    // Names are captured by reference, so the list must outlive the control. Index -1, as for a
    // cleared list, stores nothing.
    QObject::connect(list, &QComboBox::currentIndexChanged, [member, &names](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < names.size())
            *member = names[static_cast<std::size_t>(index)];
    });
    steps_.push_back([list, member, &names] {
        const auto found = std::find(names.begin(), names.end(), *member);
        if (found != names.end()) list->setCurrentIndex(static_cast<int>(found - names.begin()));
    });
}

void SettingsBinding::optionPair(QButtonGroup* options, settings::Section section,
                                 std::string_view key, const settings::NameList& names,
                                 int fallback) {
    std::string* member = &text(section, key);
    // idToggled fires for the button that is turned off too; only the one chosen stores its name.
    QObject::connect(options, &QButtonGroup::idToggled, [member, &names](int id, bool chosen) {
        if (chosen && id >= 0 && static_cast<std::size_t>(id) < names.size())
            *member = names[static_cast<std::size_t>(id)];
    });
    steps_.push_back([options, member, &names, fallback] {
        const auto found = std::find(names.begin(), names.end(), *member);
        const int id = found != names.end() ? static_cast<int>(found - names.begin()) : fallback;
        // The fallback id, like every found place, must have a button in the group.
        options->button(id)->setChecked(true);
    });
}

void SettingsBinding::step(std::function<void()> show) { steps_.push_back(std::move(show)); }

void SettingsBinding::show() const {
    // An exception from a step stops the loop there and passes to the caller.
    for (const auto& step : steps_) step();
}
