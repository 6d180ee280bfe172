/*
 * Checks SettingsBinding, which ties controls to keys of a SettingsValues. show() walks the
 * bindings and steps in the order bound, putting each key's text into its control. When putting
 * the text in changes the control's state, the shown text is written back. Later user changes to
 * most controls store their text at once, but text-box edits do not. A text a control cannot show
 * throws SettingNotShown naming "Section/Key" and ends the walk.
 */
#include "config/settings_binding.h"

#include "config/controls/caption_frame.h"
#include "config/controls/colour_swatch.h"
#include "config/controls/slider.h"
#include "config/settings_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using settings::Section;

namespace {

// values is declared before binding, which is built from it, so it is constructed first. text()
// returns a reference so tests can write stored texts directly.
class Binding : public ::testing::Test {
protected:
    std::string& text(Section section, const char* key) { return values.text(section, key); }

    SettingsValues values;
    SettingsBinding binding{values};
};

// Only the exact "True" ticks the box.
TEST_F(Binding, ACheckBoxShowsExactlyTrueAndStoresWhatItShows) {
    QCheckBox box;
    binding.checkBox(&box, Section::General, "AA");
    text(Section::General, "AA") = "True";
    binding.show();
    EXPECT_TRUE(box.isChecked());

    // Unticked by the showing: the box now says False, and so does the setting.
    text(Section::General, "AA") = "true";
    // "true" unticks a ticked box, and that state change writes "False" back.
    binding.show();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(text(Section::General, "AA"), "False");

    // Already unticked: nothing changes, and the text stays.
    text(Section::General, "AA") = "yes";
    // The box is already unticked, so no change fires and the unreadable text survives.
    binding.show();
    EXPECT_EQ(text(Section::General, "AA"), "yes");

    // A partially checked state stores "False", and the click from there stores "True".
    box.setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(text(Section::General, "AA"), "False");
    box.click();
    EXPECT_EQ(text(Section::General, "AA"), "True");
}

TEST_F(Binding, ACaptionBoxStoresItsTickedState) {
    CaptionFrame frame(" Yaw", CaptionBox::CheckBox);
    binding.captionBox(&frame, Section::Camera, "Yaw");
    text(Section::Camera, "Yaw") = "False";
    binding.show();
    EXPECT_FALSE(frame.isChecked());
    frame.setChecked(true);
    EXPECT_EQ(text(Section::Camera, "Yaw"), "True");
}

// The text is read with sliderPosition's rounding down and rewritten as the integer shown. "12.9"
// becomes 12, and "-0.5" becomes -1, inside the range -5..25.
TEST_F(Binding, ASliderStandsAtTheTextRoundedDownAndStoresWhatItShows) {
    Slider slider(-5, 25);
    binding.slider(&slider, Section::Camera, "YawMax");
    text(Section::Camera, "YawMax") = "12.9";
    binding.show();
    EXPECT_EQ(slider.value(), 12);
    EXPECT_EQ(text(Section::Camera, "YawMax"), "12");
    text(Section::Camera, "YawMax") = "-0.5";
    binding.show();
    EXPECT_EQ(slider.value(), -1);
    slider.setValue(20);
    EXPECT_EQ(text(Section::Camera, "YawMax"), "20");
}

// The filter sees each new value. 49 passes and is stored, while 50 fails, so the slider still
// moves but the stored text stays "49".
TEST_F(Binding, AFilterDecidesWhichValuesAreStored) {
    Slider slider(0, 90);
    binding.slider(&slider, Section::General, "SpeedMin", [](int value) { return value < 50; });
    slider.setValue(49);
    slider.setValue(50);
    EXPECT_EQ(slider.value(), 50);
    EXPECT_EQ(text(Section::General, "SpeedMin"), "49");
}

// For each unreadable text the exception names the key, the text is left as it was, and the slider
// keeps its starting 0. The later checkbox stays unticked despite "True", which shows the walk
// stopped.
TEST_F(Binding, ShowingStopsAtTheFirstTextAControlCannotShow) {
    Slider slider(0, 25);
    QCheckBox after;
    binding.slider(&slider, Section::Camera, "YawMax");
    binding.checkBox(&after, Section::Camera, "DisableFog");
    text(Section::Camera, "DisableFog") = "True";
    for (const char* shown : {"abc", "", "12abc"}) {
        text(Section::Camera, "YawMax") = shown;
        try {
            binding.show();
            ADD_FAILURE() << "shown: " << shown;
        } catch (const SettingNotShown& error) {
            EXPECT_EQ(error.key(), "Camera/YawMax");
        }
        EXPECT_EQ(text(Section::Camera, "YawMax"), shown);
        EXPECT_EQ(slider.value(), 0);
        EXPECT_FALSE(after.isChecked());
    }
}

// A number is shown however far outside the range it lies, and the showing goes on: stopping
// would leave every later control as it was made, for a save to write over the settings.
TEST_F(Binding, ANumberOutsideASlidersRangeShowsAsTheNearestEnd) {
    // Out-of-range numbers are clamped to the slider's ends. "3e10" saturates and then clamps to
    // 25, and "99.9" rounds down to 99 and clamps to 25. Each round resets the slider to 12 and
    // unticks the checkbox, so the checks prove show() moved the slider and went on past it.
    Slider slider(0, 25);
    QCheckBox after;
    binding.slider(&slider, Section::Camera, "YawMax");
    binding.checkBox(&after, Section::Camera, "DisableFog");
    const struct {
        const char* shown;
        int value;
    } cases[] = {{"26", 25}, {"-1", 0}, {"3e10", 25}, {"-3e10", 0}, {"99.9", 25}};
    for (const auto& c : cases) {
        slider.setValue(12);
        after.setChecked(false);
        text(Section::Camera, "YawMax") = c.shown;
        text(Section::Camera, "DisableFog") = "True";
        binding.show();
        EXPECT_EQ(slider.value(), c.value) << c.shown;
        EXPECT_EQ(text(Section::Camera, "YawMax"), std::to_string(c.value)) << c.shown;
        EXPECT_TRUE(after.isChecked()) << c.shown;
    }
}

// The three texts are combined through colourFromTexts, so "86.4" rounds to 86 with red in the
// lowest byte. swatchColour turns the fill value back into a QColor.
TEST_F(Binding, AColourSwatchShowsItsThreeKeysAndNamesOneThatOverflows) {
    ColourSwatch swatch;
    binding.colourSwatch(&swatch, Section::General, "TextColourR", "TextColourG", "TextColourB");
    text(Section::General, "TextColourR") = " 18";
    text(Section::General, "TextColourG") = "52";
    text(Section::General, "TextColourB") = "86.4";
    binding.show();
    EXPECT_EQ(swatch.fillColour(), 18 + 52 * 256 + 86 * 65536);
    EXPECT_EQ(swatchColour(swatch.fillColour()), QColor(18, 52, 86));

    // 32768 does not fit 16 bits, so show() throws naming that component's key.
    text(Section::General, "TextColourG") = "32768";
    try {
        binding.show();
        ADD_FAILURE();
    } catch (const SettingNotShown& error) {
        EXPECT_EQ(error.key(), "General/TextColourG");
    }
}

// The text selects the item of the equal name, matched case-sensitively. "large" matches nothing,
// so the selection and the text both stay.
TEST_F(Binding, AListSelectsTheEqualNameOrLeavesItsSelectionAlone) {
    QComboBox list;
    for (const std::string_view name : settings::kClockSizes)
        list.addItem(QString::fromUtf8(name.data(), int(name.size())));
    list.setCurrentIndex(-1);
    binding.list(&list, Section::Clock, "Size", settings::kClockSizes);
    text(Section::Clock, "Size") = "Medium";
    binding.show();
    EXPECT_EQ(list.currentIndex(), 1);
    text(Section::Clock, "Size") = "large";
    binding.show();
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_EQ(text(Section::Clock, "Size"), "large");
    // Picking an item stores its name, while clearing the selection to -1 stores nothing.
    list.setCurrentIndex(2);
    EXPECT_EQ(text(Section::Clock, "Size"), "Large");
    list.setCurrentIndex(-1);
    EXPECT_EQ(text(Section::Clock, "Size"), "Large");
}

// Steps are callbacks that show() runs in sequence with the bindings. The first sees the box still
// empty, and the second sees the shown text with its spaces kept.
TEST_F(Binding, TextBoxesAndStepsRunInTheOrderBound) {
    QLineEdit box;
    std::vector<std::string> seen;
    binding.step([&] { seen.push_back(box.text().toStdString()); });
    binding.textBox(&box, Section::Clock, "SyncServer");
    binding.step([&] { seen.push_back(box.text().toStdString()); });
    text(Section::Clock, "SyncServer") = " time.example.org ";
    binding.show();
    EXPECT_EQ(seen, (std::vector<std::string>{"", " time.example.org "}));
    // Editing the box does not reach the store.
    box.setText("typed");
    EXPECT_EQ(text(Section::Clock, "SyncServer"), " time.example.org ");
}

} // namespace
