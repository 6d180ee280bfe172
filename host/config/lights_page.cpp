/*
 * Builds the Lights page, where one set of controls edits whichever of three lights is chosen.
 * Each light option stands for a key prefix, and every control's change handler writes its value
 * into binding_'s Lights text under that prefix plus the control's own suffix, found through
 * chosenText, so nothing is stored while no light is chosen. Choosing a light runs showLight
 * inside showTakingDefaults, which sets the enabled box, the fixed or random option and twelve
 * sliders from that light's settings; those setters fire the same handlers, which store back what
 * the controls now show. The first showing is a binding step that checks the ambient light with
 * the group's signals blocked.
 */
#include "config/lights_page.h"

#include "config/controls/slider.h"
#include "config/page_widgets.h"
#include "config/setting_conversions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using settings::Section;

namespace {

// The option's caption, and the prefix that each of this light's keys starts with.
struct Light {
    const char* option;
    const char* prefix;
};

// A light's index in this array is also its radio button's id in the light group.
const std::array<Light, 3> kLights = {{
    {"Ambient Light", "Ambient"},
    {"Spot light 1", "Spot1"},
    {"Spot light 2", "Spot2"},
}};

struct SliderFrame {
    const char* name;
    const char* caption;
    const char* suffix; // the sliders' keys are the suffix and R, G or B
    int maximum;
    int blueLargeStep; // 0: the Blue slider steps like the others
};

// From top to bottom; the sliders are shown in this order, red, green and blue in each.
const std::array<SliderFrame, 4> kSliderFrames = {{
    {"frmLights_Fixed", "Fixed light colour", "FixedLightColour", 255, 0},
    {"frmLights_Change", "Random light change chance", "RandomLightChangeChance", 20000, 100},
    {"frmLights_ChangeMin", "Random light mimimum colour", "RandomLightMinColour", 255, 0},
    {"frmLights_ChangeMax", "Random light maximum colour", "RandomLightMaxColour", 255, 0},
}};

// The caption of a slider, and the letter that ends its key.
struct Component {
    const char* label;
    const char* letter;
};

const std::array<Component, 3> kComponents = {{{"Red", "R"}, {"Green", "G"}, {"Blue", "B"}}};

constexpr int kSmallStep = 1;
constexpr int kLargeStep = 10;

// Slider indices run frame by frame, three per frame: slider 5 is frame 1, component 2, giving
// "RandomLightChangeChanceB".
std::string sliderSuffix(std::size_t slider) {
    return std::string(kSliderFrames[slider / 3].suffix) + kComponents[slider % 3].letter;
}

// Slider 0, for example, is named "slrLightsFixedLightColourR".
std::string sliderName(std::size_t slider) { return "slrLights" + sliderSuffix(slider); }

// The id given here is the one that idToggled later reports.
QRadioButton* option(QButtonGroup* group, int id, const char* caption, const std::string& name) {
    auto* button = new QRadioButton(caption);
    button->setObjectName(QString::fromStdString(name));
    group->addButton(button, id);
    return button;
}

} // namespace

LightsPage::LightsPage(PageContext& context) : ConfigurationPage(context) {
    auto* layout = new QVBoxLayout(this);

    // A QButtonGroup is exclusive by default, so checking one light's option unchecks the others.
    optLightsLight = new QButtonGroup(this);
    auto* select = frame("frmLights_SelectLight", "Select light");
    auto* selectRow = new QHBoxLayout(select);
    for (std::size_t light = 0; light < kLights.size(); ++light)
        selectRow->addWidget(option(optLightsLight, int(light), kLights[light].option,
                                    "optLightsLight" + std::to_string(light)));
    selectRow->addStretch();
    layout->addWidget(select);

    chkLightsEnabled = named(new QCheckBox("Enabled"), "chkLightsEnabled");
    optLightsFixedRandomLight = new QButtonGroup(this);
    auto* state = frame("frmLights_Enabled", "State");
    auto* stateRow = new QHBoxLayout(state);
    stateRow->addWidget(chkLightsEnabled);
    stateRow->addSpacing(40);
    stateRow->addWidget(
        option(optLightsFixedRandomLight, 0, "Fixed light colour", "optLightsFixedRandomLight0"));
    stateRow->addWidget(
        option(optLightsFixedRandomLight, 1, "Random light colour", "optLightsFixedRandomLight1"));
    stateRow->addStretch();
    layout->addWidget(state);

    for (std::size_t slider = 0; slider < kSliderCount; ++slider) {
        const SliderFrame& place = kSliderFrames[slider / 3];
        // Only slider 5, the blue change-chance slider, takes the frame's own large step of 100;
        // every other slider steps by 10.
        const bool ownStep = slider % 3 == 2 && place.blueLargeStep != 0;
        sliders_[slider] =
            new Slider(0, place.maximum, kSmallStep, ownStep ? place.blueLargeStep : kLargeStep);
        sliders_[slider]->setObjectName(QString::fromStdString(sliderName(slider)));
    }
    for (std::size_t at = 0; at < kSliderFrames.size(); ++at) {
        auto* sliderFrame = frame(kSliderFrames[at].name, kSliderFrames[at].caption);
        auto* row = new QHBoxLayout(sliderFrame);
        for (std::size_t component = 0; component < kComponents.size(); ++component) {
            // The same index order as sliderSuffix, so each slider lands in the frame its key
            // belongs to.
            Slider* slider = sliders_[at * 3 + component];
            row->addWidget(label(kComponents[component].label, slider));
            row->addWidget(slider, 1);
            if (component + 1 < kComponents.size()) row->addSpacing(16);
        }
        layout->addWidget(sliderFrame);
    }
    layout->addStretch();

    // idToggled fires for the option turned off as well; only the option turned on acts.
    connect(optLightsLight, &QButtonGroup::idToggled, this, [this](int id, bool chosen) {
        if (chosen) optLightsLight_Click(id);
    });
    connect(chkLightsEnabled, &QCheckBox::stateChanged, this, [this](int state) {
        // While no light is chosen, chosenText gives null and the change is not stored.
        if (std::string* enable = chosenText("Enable")) *enable = switchText(state == Qt::Checked);
    });
    connect(optLightsFixedRandomLight, &QButtonGroup::idToggled, this, [this](int id, bool chosen) {
        if (chosen) optLightsFixedRandomLight_Click(id);
    });
    for (std::size_t slider = 0; slider < kSliderCount; ++slider)
        connect(sliders_[slider], &Slider::valueChanged, this, [this, slider](int value) {
            if (std::string* setting = chosenText(sliderSuffix(slider)))
                *setting = std::to_string(value);
        });

    // The page starts on the ambient light. Choosing it here runs no click of its own: the
    // showing that follows is the one that may stop at a setting it cannot show.
    binding_.step([this] {
        {
            // Blocking keeps the click handler, and with it showTakingDefaults, from running; the
            // block ends before showLight.
            const QSignalBlocker quiet(optLightsLight);
            // Checked before showLight, so chosenLight already returns 0 when the setters'
            // handlers ask where to store.
            optLightsLight->button(0)->setChecked(true);
        }
        showLight(0);
    });
}

// Asks each option in turn and returns the first checked one; before any is checked the answer is
// empty.
std::optional<std::size_t> LightsPage::chosenLight() const {
    for (std::size_t light = 0; light < kLights.size(); ++light)
        if (optLightsLight->button(int(light))->isChecked()) return light;
    return std::nullopt;
}

std::string& LightsPage::lightText(std::size_t light, const std::string& suffix) {
    // The key is the light's prefix followed by the suffix: light 1 with "Enable" gives
    // "Spot1Enable".
    return binding_.text(Section::Lights, kLights[light].prefix + suffix);
}

std::string* LightsPage::chosenText(const std::string& suffix) {
    const auto light = chosenLight();
    return light ? &lightText(*light, suffix) : nullptr;
}

void LightsPage::optLightsLight_Click(int index) {
    // Ids outside the three lights are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= kLights.size()) return;
    showTakingDefaults(context_.values, [this, index] { showLight(std::size_t(index)); });
}

// Showing sets the controls as the user would, so every control that changes stores what it
// now shows into the light chosen, which is the light being shown.
void LightsPage::showLight(std::size_t light) {
    chkLightsEnabled->setChecked(isTrueText(lightText(light, "Enable")));
    const std::string& fixed = lightText(light, "FixedLight");
    // FixedLight must read as a boolean; otherwise SettingNotShown is thrown with its full name
    // and text, after the enabled box was set but before the option or any slider is.
    const auto fixedLight = booleanValue(fixed);
    if (!fixedLight)
        throw SettingNotShown(
            settingName(Section::Lights, std::string(kLights[light].prefix) + "FixedLight"), fixed);
    // Checking one option unchecks the other, and the option handler writes both FixedLight and
    // RandomLight for the chosen light.
    optLightsFixedRandomLight->button(*fixedLight ? 0 : 1)->setChecked(true);
    for (std::size_t slider = 0; slider < kSliderCount; ++slider) {
        const std::string key = kLights[light].prefix + sliderSuffix(slider);
        // Each slider takes its position from its own key, and the setting's name is passed for
        // reporting a text it cannot show.
        showInSlider(sliders_[slider], binding_.text(Section::Lights, key),
                     settingName(Section::Lights, key), sliderPosition);
    }
}

// The two keys are always written together, as opposites.
void LightsPage::optLightsFixedRandomLight_Click(int index) {
    std::string* fixed = chosenText("FixedLight");
    std::string* random = chosenText("RandomLight");
    // Both pointers come from the same chosen light, so they are either both null or both set.
    if (!fixed || (index != 0 && index != 1)) return;
    if (index == 0) {
        *fixed = switchText(true);
        *random = switchText(false);
    } else {
        *random = switchText(true);
        *fixed = switchText(false);
    }
}
