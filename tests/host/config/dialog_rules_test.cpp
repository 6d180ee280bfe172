/*
 * Checks the dialog's rules without any widgets. The cases cover how three texts pick a resolution
 * mode, which validation problems are reported and in what order and wording, and how the
 * restore-defaults choice is worded and applied to a SettingsValues table. The last case covers
 * how the version label is formed. Every test calls these functions directly and compares the
 * results to fixed values.
 */
#include "config/dialog_pages.h"
#include "config/program_version.h"
#include "config/resolution_modes.h"
#include "config/restore_defaults.h"
#include "config/settings_values.h"
#include "config/validation.h"

#include <gtest/gtest.h>

using settings::Section;

namespace {

TEST(ResolutionModes, MatchesTheThreeTextsExactlyOrFallsBackToTheFirst) {
    // All three texts must match exactly. A leading space, an unknown size or a different depth
    // each give mode 0, the first.
    EXPECT_EQ(settings::resolutionModeFor("1280", "1024", "16"), 6u);
    EXPECT_EQ(settings::resolutionModeFor("800", "600", "32"), 1u);
    EXPECT_EQ(settings::resolutionModeFor("1152", "864", "32"), 5u);
    EXPECT_EQ(settings::resolutionModeFor("1024", "800", "32"), 0u);
    EXPECT_EQ(settings::resolutionModeFor(" 1280", "1024", "16"), 0u);
    EXPECT_EQ(settings::resolutionModeFor("1280", "1024", "24"), 0u);
}

TEST(Validation, ReportsTheTunnelSidesFirstThenTheSpeedRange) {
    // As the cases read the fields, the first says whether any tunnel side is chosen, followed by
    // the minimum and maximum speeds. Equal speeds are allowed.
    EXPECT_TRUE(validateSettings({true, 40, 40}).empty());
    EXPECT_TRUE(validateSettings({true, 6, 90}).empty());

    const auto sides = validateSettings({false, 20, 75});
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(validationMessage(sides[0]),
              "An invalid configuration has been set!  You will need to rectify this prior to "
              "saving...\r\n\r\nTAB\t:  Tunnel\r\nOption\t:  Number of sides\r\n\r\n"
              "Problem\t:  You must select at least one option!");

    const auto both = validateSettings({false, 41, 40});
    // When both problems are present, the tunnel one comes first and the speed one second.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(std::string(both[0].page), "Tunnel");
    EXPECT_EQ(validationMessage(both[1]),
              "An invalid configuration has been set!  You will need to rectify this prior to "
              "saving...\r\n\r\nTAB\t:  General\r\nOption\t:  Minimum / maximum speed\r\n\r\n"
              "Problem\t:  The minimum speed cannot be more than the maximum speed!");
}

TEST(RestoreDefaults, TheCurrentPageChoiceNamesThePageInCapitals) {
    // The caption drops the leading space, upper-cases the page name and ends in five spaces.
    EXPECT_EQ(currentPageChoiceCaption(" Camera"),
              "Restore defaults for the CAMERA options only?     ");
    EXPECT_EQ(currentPageChoiceCaption(" Textures"),
              "Restore defaults for the TEXTURES options only?     ");
    // Only pages 0 to 7 can be restored on their own.
    for (std::size_t page = 0; page < settings::kPageCount; ++page)
        EXPECT_EQ(canRestorePage(page), page < 8) << page;
}

SettingsValues allTexts(const std::string& text) {
    // Every key gets the same text, so after a restore the keys holding their defaults are exactly
    // the ones it reset.
    SettingsValues values;
    for (std::size_t i = 0; i < settings::kKeyCount; ++i) values[i] = text;
    return values;
}

TEST(RestoreDefaults, RestoresThePageInFrontOrEveryPage) {
    const std::size_t texturesPage = 3;
    SettingsValues values = allTexts("changed");
    restoreDefaults(values, RestoreDefaultsChoice::CurrentPage, texturesPage);
    for (std::size_t i = 0; i < settings::kKeyCount; ++i) {
        const settings::SettingKey& key = settings::settingKeys()[i];
        EXPECT_EQ(values[i], key.section == Section::Textures ? key.defaultText : "changed")
            << key.name;
    }

    // Page 8 and the About page restore nothing on CurrentPage, matching canRestorePage above.
    for (const std::size_t page : {std::size_t(8), settings::kAboutPage}) {
        values = allTexts("changed");
        restoreDefaults(values, RestoreDefaultsChoice::CurrentPage, page);
        EXPECT_EQ(values.text(Section::General, "AA"), "changed");
    }
    // Nothing leaves the values as they are, whatever the page.
    restoreDefaults(values, RestoreDefaultsChoice::Nothing, 0);
    EXPECT_EQ(values.text(Section::General, "AA"), "changed");

    // AllPages resets every key, even when asked for from the About page.
    restoreDefaults(values, RestoreDefaultsChoice::AllPages, settings::kAboutPage);
    for (std::size_t i = 0; i < settings::kKeyCount; ++i)
        EXPECT_EQ(values[i], settings::settingKeys()[i].defaultText);
}

TEST(VersionLabel, JoinsMinorAndRevisionWithoutAPoint) {
    EXPECT_EQ(versionLabelText({2, 0, 6}), "v2.06");
    // Minor and revision are printed one after the other, so 1, 2, 15 gives v1.215. A zero minor
    // is still shown, as in v2.06.
    EXPECT_EQ(versionLabelText({1, 2, 15}), "v1.215");
    EXPECT_EQ(versionLabelText({1, 0, 12}), "v1.012");
}

} // namespace
