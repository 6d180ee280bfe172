/*
 * Exercises the Lights and Textures pages, each of which shows one shared set of controls for
 * whichever light or layer its radio buttons choose. The helpers pick a light 0 to 2 or a layer 1
 * to 5 and find sliders and boxes by name. Keys are a control's suffix prefixed with Ambient,
 * Spot1 or Spot2 for lights and Layer1 to Layer5 for layers. The tests check that moving a control
 * writes only the chosen light's or layer's key, that edits survive switching, how stored text a
 * control cannot show is read and rewritten, and that restoring defaults returns each page to its
 * first light or layer.
 */
#include "support/dialog_harness.h"

#include "config/controls/slider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// The twelve suffixes shared by the Lights page's slider names and its per-light keys.
const char* const kLightSliders[] = {
    "FixedLightColourR",        "FixedLightColourG",        "FixedLightColourB",
    "RandomLightChangeChanceR", "RandomLightChangeChanceG", "RandomLightChangeChanceB",
    "RandomLightMinColourR",    "RandomLightMinColourG",    "RandomLightMinColourB",
    "RandomLightMaxColourR",    "RandomLightMaxColourG",    "RandomLightMaxColourB"};

class LightsPage : public DialogTest {
protected:
    void chooseLight(int light) {
        // The radio button's object name ends in the light's number, 0 being the light shown at
        // opening.
        control<QRadioButton>(("optLightsLight" + std::to_string(light)).c_str())->click();
    }
    Slider* slider(const std::string& suffix) {
        // Slider names are slrLights plus one of the suffixes above.
        return control<Slider>(("slrLights" + suffix).c_str());
    }
    // The two options form one pair: 0 for a fixed colour, 1 for a random one.
    QRadioButton* fixedOption() { return control<QRadioButton>("optLightsFixedRandomLight0"); }
    QRadioButton* randomOption() { return control<QRadioButton>("optLightsFixedRandomLight1"); }
};

TEST_F(LightsPage, EverySliderWritesItsKeyOfTheChosenLightOnly) {
    open();
    chooseLight(2);
    for (const char* suffix : kLightSliders) {
        Slider* moved = slider(suffix);
        // Picks 7 unless the slider already shows 7, so the move is always a change.
        const int value = moved->value() == 7 ? 8 : 7;
        expectOnlyChange([&] { moved->setValue(value); }, "Lights", std::string("Spot2") + suffix,
                         std::to_string(value));
    }
    chooseLight(1);
    expectOnlyChange([&] { slider("FixedLightColourR")->setValue(128); }, "Lights",
                     "Spot1FixedLightColourR", "128");
    // Changing spot 1 leaves the ambient light's red at 255.
    EXPECT_EQ(saved("Lights", "AmbientFixedLightColourR"), "255");
}

TEST_F(LightsPage, SlidersHaveTheirRanges) {
    open();
    for (const char* suffix : kLightSliders) {
        const bool chance = std::string(suffix).find("Chance") != std::string::npos;
        EXPECT_EQ(slider(suffix)->minimum(), 0) << suffix;
        // The chance sliders run to 20000 and the colour sliders to 255, all from 0.
        EXPECT_EQ(slider(suffix)->maximum(), chance ? 20000 : 255) << suffix;
    }
    // Only the blue chance slider has a page step of 100.
    EXPECT_EQ(slider("RandomLightChangeChanceB")->pageStep(), 100);
    EXPECT_NE(slider("RandomLightChangeChanceR")->pageStep(), 100);
}

TEST_F(LightsPage, TheColourChoiceWritesBothKeysAsOpposites) {
    open();
    chooseLight(1);
    // Clicking random first makes the fixed click a real change.
    randomOption()->click();
    fixedOption()->click();
    click("cmdApply");
    EXPECT_EQ(saved("Lights", "Spot1FixedLight"), "True");
    EXPECT_EQ(saved("Lights", "Spot1RandomLight"), "False");
    randomOption()->click();
    click("cmdApply");
    EXPECT_EQ(saved("Lights", "Spot1FixedLight"), "False");
    EXPECT_EQ(saved("Lights", "Spot1RandomLight"), "True");
    // The lights not shown keep their stored False for the fixed key.
    EXPECT_EQ(saved("Lights", "AmbientFixedLight"), "False");
    EXPECT_EQ(saved("Lights", "Spot2FixedLight"), "False");
}

TEST_F(LightsPage, TheFixedKeyIsReadAsABooleanAndDecidesThePair) {
    // The fixed keys are read as booleans, 1 and True as true and 0 as false, and the random key
    // does not decide which option shows.
    writeSettings("[Lights]\nAmbientFixedLight=1\n"
                  "Spot1FixedLight=True\nSpot1RandomLight=True\n"
                  "Spot2FixedLight=0\nSpot2RandomLight=False\n");
    open();
    EXPECT_TRUE(fixedOption()->isChecked());
    // Fixed was shown before, so showing spot 1 changes nothing and its keys stay.
    chooseLight(1);
    EXPECT_TRUE(fixedOption()->isChecked());
    click("cmdApply");
    EXPECT_EQ(saved("Lights", "Spot1RandomLight"), "True");
    // The pair moves for spot 2 and is written afresh, following the fixed key.
    chooseLight(2);
    EXPECT_TRUE(randomOption()->isChecked());
    click("cmdApply");
    EXPECT_EQ(saved("Lights", "Spot2FixedLight"), "False");
    EXPECT_EQ(saved("Lights", "Spot2RandomLight"), "True");
    // And back for spot 1, now after random was shown.
    chooseLight(1);
    click("cmdApply");
    EXPECT_EQ(saved("Lights", "Spot1FixedLight"), "True");
    EXPECT_EQ(saved("Lights", "Spot1RandomLight"), "False");
    // Nothing was chosen before the opening showed the ambient light: its pair was written.
    EXPECT_EQ(saved("Lights", "AmbientFixedLight"), "True");
    EXPECT_EQ(saved("Lights", "AmbientRandomLight"), "False");

    writeSettings("[Lights]\nAmbientFixedLight=TRUE\n");
    open();
    // The upper-case TRUE is read as true too.
    EXPECT_TRUE(fixedOption()->isChecked());
}

TEST_F(LightsPage, ShowingALightStoresWhatItsControlsCannotShowFaithfully) {
    // Stored text the controls cannot show exactly: a lowercase true, a fraction, and a yes.
    writeSettings("[Lights]\nSpot1Enable=true\nSpot1FixedLightColourG=200.7\n"
                  "Spot2Enable=yes\n");
    open();
    auto* enabled = control<QCheckBox>("chkLightsEnabled");
    EXPECT_TRUE(enabled->isChecked());
    chooseLight(1);
    // The lowercase true shows unticked, and showing spot 1 rewrites it as False.
    EXPECT_FALSE(enabled->isChecked());
    // 200.7 shows as 200, and that whole number is what gets stored.
    EXPECT_EQ(slider("FixedLightColourG")->value(), 200);
    // Already unticked: showing spot 2 leaves its text alone.
    chooseLight(2);
    click("cmdApply");
    EXPECT_EQ(saved("Lights", "Spot1Enable"), "False");
    EXPECT_EQ(saved("Lights", "Spot1FixedLightColourG"), "200");
    EXPECT_EQ(saved("Lights", "Spot2Enable"), "yes");
    // The ambient light shown at opening is stored as True.
    EXPECT_EQ(saved("Lights", "AmbientEnable"), "True");
}

TEST_F(LightsPage, EditsStayWithTheirLightWhenAnotherIsShown) {
    open();
    chooseLight(1);
    slider("RandomLightMinColourR")->setValue(255);
    control<QCheckBox>("chkLightsEnabled")->click();
    chooseLight(0);
    // Light 0 shows its own values again, not the edits just made to light 1.
    EXPECT_EQ(slider("RandomLightMinColourR")->value(), 0);
    EXPECT_TRUE(control<QCheckBox>("chkLightsEnabled")->isChecked());
    chooseLight(1);
    EXPECT_EQ(slider("RandomLightMinColourR")->value(), 255);
    EXPECT_FALSE(control<QCheckBox>("chkLightsEnabled")->isChecked());
}

TEST_F(LightsPage, RestoringTheDefaultsShowsTheAmbientLightAgain) {
    writeSettings("[Lights]\nSpot2FixedLightColourB=3\nAmbientEnable=False\n");
    open();
    chooseLight(2);
    EXPECT_EQ(slider("FixedLightColourB")->value(), 3);
    // Restoring only the current page is asked while page 2, the page with these controls, is
    // shown.
    showPage(2);
    restoreAnswer = RestoreDefaultsChoice::CurrentPage;
    click("cmdRestoreDefaults");
    // Restoring shows the ambient light again and resets every light, so spot 2's blue is written
    // back as 255 rather than 3.
    EXPECT_TRUE(control<QRadioButton>("optLightsLight0")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkLightsEnabled")->isChecked());
    EXPECT_TRUE(randomOption()->isChecked());
    for (const char* suffix : kLightSliders) {
        const std::string name = suffix;
        // Defaults are 1000 for a chance slider, 0 for a minimum colour and 255 for every other
        // slider.
        const int expected = name.find("Chance") != std::string::npos ? 1000
                             : name.find("Min") != std::string::npos  ? 0
                                                                      : 255;
        EXPECT_EQ(slider(suffix)->value(), expected) << suffix;
    }
    click("cmdApply");
    EXPECT_EQ(saved("Lights", "Spot2FixedLightColourB"), "255");
    EXPECT_EQ(saved("Lights", "AmbientEnable"), "True");
}

// The ambient light's own values differ from the spot lights', so a control that still shows
// the ambient light's value after a spot light is chosen gives itself away.
TEST_F(LightsPage, AChosenLightShowsWhatItCannotShowAsItsDefaultAndTheRestAsItsOwn) {
    writeSettings("[Lights]\nAmbientFixedLight=True\nAmbientRandomLightMinColourB=1\n"
                  "AmbientRandomLightMaxColourR=9\nAmbientRandomLightMaxColourB=9\n"
                  "Spot1FixedLight=maybe\nSpot1RandomLightMinColourB=200\n"
                  "Spot2RandomLightMaxColourR=lots\nSpot2RandomLightMaxColourB=7\n");
    open();
    chooseLight(1);
    // Spot 1's maybe is not a boolean, so the random option shows, and spot 1's own 200 shows
    // rather than the ambient 1.
    EXPECT_TRUE(randomOption()->isChecked());
    EXPECT_EQ(slider("RandomLightMinColourB")->value(), 200);
    chooseLight(2);
    // Spot 2's lots is not a number and shows the default 255 rather than the ambient 9, while its
    // readable 7 shows as stored.
    EXPECT_EQ(slider("RandomLightMaxColourR")->value(), 255);
    EXPECT_EQ(slider("RandomLightMaxColourB")->value(), 7);
    // Unreadable text is replaced quietly: no message when shown or applied.
    EXPECT_TRUE(messages.texts.empty());
    click("cmdApply");
    EXPECT_TRUE(messages.texts.empty());
    // The replacements are stored, maybe becoming False and lots becoming 255.
    EXPECT_EQ(saved("Lights", "Spot1FixedLight"), "False");
    EXPECT_EQ(saved("Lights", "Spot1RandomLightMinColourB"), "200");
    EXPECT_EQ(saved("Lights", "Spot2RandomLightMaxColourR"), "255");
    EXPECT_EQ(saved("Lights", "Spot2RandomLightMaxColourB"), "7");
    EXPECT_EQ(saved("Lights", "AmbientFixedLight"), "True");
}

TEST_F(LightsPage, ANumberOutsideASlidersRangeShowsAsTheNearestEndWithoutAReport) {
    writeSettings("[Lights]\nSpot2RandomLightMaxColourR=300\nSpot2RandomLightMaxColourG=7\n");
    open();
    chooseLight(2);
    EXPECT_TRUE(messages.texts.empty());
    // 300 is past the top of 255 and shows as 255, which Apply then stores.
    EXPECT_EQ(slider("RandomLightMaxColourR")->value(), 255);
    EXPECT_EQ(slider("RandomLightMaxColourG")->value(), 7);
    click("cmdApply");
    EXPECT_EQ(saved("Lights", "Spot2RandomLightMaxColourR"), "255");
}

class TexturesPage : public DialogTest {
protected:
    void chooseLayer(int layer) {
        // Layers are numbered from 1 but their radio buttons from 0, so layer 3 is
        // optTextures_Texture2.
        control<QRadioButton>(("optTextures_Texture" + std::to_string(layer - 1)).c_str())->click();
    }
    Slider* slider(const char* name) { return control<Slider>(name); }
    QCheckBox* box(const char* name) { return control<QCheckBox>(name); }
};

// Pairs a Textures slider's name with its key suffix, its maximum and its page step.
struct LayerSliderFacts {
    const char* name;
    const char* suffix;
    int maximum;
    int largeStep;
};

// The speed sliders run to 50 with step 10, the change chances to 20000 with step 400, and the
// other chances to 100 with step 10.
const LayerSliderFacts kLayerSliders[] = {
    {"slrTextures_MaxXSpeed", "SpeedMaxX", 50, 10},
    {"slrTextures_MaxYSpeed", "SpeedMaxY", 50, 10},
    {"slrTextures_XSpeedChangeChance", "SpeedChangeChanceX", 20000, 400},
    {"slrTextures_YSpeedChangeChance", "SpeedChangeChanceY", 20000, 400},
    {"slrTextures_PatternChangeChance", "PatternChangeChance", 20000, 400},
    {"slrTextures_ScaleChangeChance", "ScaleChangeChance", 20000, 400},
    {"slrTextures_PatternBlankChance", "PatternBlankChance", 100, 10},
    {"slrTextures_ColourScaleChance", "ColourScaleChance", 100, 10},
    {"slrTextures_RotateChance", "RotationChance", 100, 10},
};

TEST_F(TexturesPage, EverySharedSliderWritesItsKeyOfTheChosenLayerOnly) {
    open();
    chooseLayer(3);
    for (const LayerSliderFacts& facts : kLayerSliders) {
        Slider* moved = slider(facts.name);
        EXPECT_EQ(moved->maximum(), facts.maximum) << facts.name;
        EXPECT_EQ(moved->pageStep(), facts.largeStep) << facts.name;
        // Picks 20 unless the slider already shows 20, so the move is a change.
        const int value = moved->value() == 20 ? 30 : 20;
        expectOnlyChange([&] { moved->setValue(value); }, "Textures",
                         std::string("Layer3") + facts.suffix, std::to_string(value));
    }
    chooseLayer(2);
    expectOnlyChange([&] { slider("slrTextures_RotateChance")->setValue(40); }, "Textures",
                     "Layer2RotationChance", "40");
    // The maximum-visible slider writes one shared key whichever layer is chosen, within 1 to 5.
    for (const int layer : {1, 5}) {
        chooseLayer(layer);
        expectOnlyChange([&] { slider("slrTextures_MaximumVisibleTextures")->setValue(layer); },
                         "Textures", "MaximumVisibleTextures", std::to_string(layer));
    }
    EXPECT_EQ(slider("slrTextures_MaximumVisibleTextures")->minimum(), 1);
    EXPECT_EQ(slider("slrTextures_MaximumVisibleTextures")->maximum(), 5);
}

TEST_F(TexturesPage, LayerOneGreysWhatItLacksAndStoresNothingForIt) {
    open();
    EXPECT_TRUE(control<QRadioButton>("optTextures_Texture0")->isChecked());
    EXPECT_TRUE(box("chkTexturesEnabled")->isChecked());
    // Layer 1's enabled box is ticked and greyed, so it cannot be turned off.
    EXPECT_FALSE(box("chkTexturesEnabled")->isEnabled());
    EXPECT_FALSE(box("chkTextures_Rotation")->isChecked());
    for (const char* name : {"chkTextures_Rotation", "slrTextures_RotateChance", "Label75",
                             "slrTextures_PatternBlankChance", "lblTextures_PatternBlankChance"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(box("chkTextures_AllowUnfilledRectangles")->isEnabled());

    click("cmdApply");
    // Captures the file after one Apply, so a second Apply after editing layer 1's greyed controls
    // can be compared byte for byte.
    const std::string before = readFile(path);
    box("chkTexturesEnabled")->setChecked(false);
    box("chkTextures_Rotation")->setChecked(true);
    slider("slrTextures_RotateChance")->setValue(90);
    slider("slrTextures_PatternBlankChance")->setValue(90);
    click("cmdApply");
    // The file is unchanged, so nothing is stored for what layer 1 lacks.
    EXPECT_EQ(readFile(path), before);

    // Coming to layer 3 enables the blank-pattern slider and its label together.
    chooseLayer(3);
    for (const char* name : {"slrTextures_PatternBlankChance", "lblTextures_PatternBlankChance",
                             "chkTextures_Rotation", "Label75", "chkTexturesEnabled"})
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    // Layer 3 shows its own blank chance of 30.
    EXPECT_EQ(slider("slrTextures_PatternBlankChance")->value(), 30);
}

TEST_F(TexturesPage, LayersFourAndFiveUntickTheBoxesTheyLackWithoutStoringThem) {
    open();
    chooseLayer(2);
    EXPECT_TRUE(box("chkTextures_AllowUnfilledRectangles")->isChecked());
    EXPECT_TRUE(box("chkTextures_Rotation")->isChecked());
    // Layers 4 and 5 untick and grey the unfilled-rectangle and rotation boxes and grey the
    // rotation chance, while the blank chance stays usable.
    for (const int layer : {4, 5}) {
        chooseLayer(layer);
        for (const char* name : {"chkTextures_AllowUnfilledRectangles", "chkTextures_Rotation"}) {
            EXPECT_FALSE(box(name)->isChecked()) << name << layer;
            EXPECT_FALSE(box(name)->isEnabled()) << name << layer;
        }
        EXPECT_FALSE(slider("slrTextures_RotateChance")->isEnabled());
        EXPECT_TRUE(slider("slrTextures_PatternBlankChance")->isEnabled());
    }
    click("cmdApply");
    // The boxes unticked while layers 4 and 5 were shown did not carry into layers 1 to 3, which
    // still hold True.
    for (const char* key : {"Layer1UnfilledRectangles", "Layer2UnfilledRectangles",
                            "Layer3UnfilledRectangles", "Layer2Rotation", "Layer3Rotation"})
        EXPECT_EQ(saved("Textures", key), "True") << key;
}

TEST_F(TexturesPage, TheColourScaleListShowsEachLayersNameAndKeepsAnUnknownOne) {
    writeSettings("[Textures]\nLayer2ColourScale=Red\nLayer3ColourScale=red\n");
    open();
    auto* list = control<QComboBox>("cboTextures_ColourScale");
    // Nine entries, with layer 1 showing Random.
    EXPECT_EQ(list->count(), 9);
    EXPECT_EQ(list->currentText(), "Random");
    chooseLayer(2);
    EXPECT_EQ(list->currentText(), "Red");
    chooseLayer(3);
    // Layer 3's lowercase red shows as Red, yet Apply keeps the stored red until the list itself
    // is changed.
    EXPECT_EQ(list->currentText(), "Red");
    click("cmdApply");
    EXPECT_EQ(saved("Textures", "Layer2ColourScale"), "Red");
    EXPECT_EQ(saved("Textures", "Layer3ColourScale"), "red");
    // Entry 0 is (None), written for the shown layer 3 only.
    list->setCurrentIndex(0);
    click("cmdApply");
    EXPECT_EQ(saved("Textures", "Layer3ColourScale"), "(None)");
    EXPECT_EQ(saved("Textures", "Layer2ColourScale"), "Red");
}

TEST_F(TexturesPage, TheChanceSlidersRoundToNearestTheOthersDown) {
    writeSettings("[Textures]\nLayer2ColourScaleChance=10.5\nLayer2RotationChance=11.5\n"
                  "Layer2SpeedMaxX=2.9\nLayer2PatternBlankChance=40.6\n");
    open();
    chooseLayer(2);
    // The colour-scale and rotation chances round to nearest with halves going to the even
    // neighbour, 10.5 to 10 and 11.5 to 12, while the speed and blank chance drop the fraction,
    // 2.9 to 2 and 40.6 to 40.
    EXPECT_EQ(slider("slrTextures_ColourScaleChance")->value(), 10);
    EXPECT_EQ(slider("slrTextures_RotateChance")->value(), 12);
    EXPECT_EQ(slider("slrTextures_MaxXSpeed")->value(), 2);
    EXPECT_EQ(slider("slrTextures_PatternBlankChance")->value(), 40);
}

TEST_F(TexturesPage, AChosenLayerShowsWhatItCannotShowAsItsDefaultAndTheRestAsItsOwn) {
    writeSettings("[Textures]\nLayer1SpeedMaxX=20\nLayer1PatternChangeChance=100\n"
                  "Layer3SpeedMaxX=abc\nLayer3PatternChangeChance=77\n");
    open();
    chooseLayer(3);
    // Layer 3's unreadable abc shows layer 3's default of 3, not layer 1's 20, and its readable 77
    // shows as stored.
    EXPECT_EQ(slider("slrTextures_MaxXSpeed")->value(), 3);
    EXPECT_EQ(slider("slrTextures_PatternChangeChance")->value(), 77);
    EXPECT_TRUE(messages.texts.empty());
    click("cmdApply");
    EXPECT_TRUE(messages.texts.empty());
    // The replacement 3 is stored without a message, and layer 1's key keeps 20.
    EXPECT_EQ(saved("Textures", "Layer3SpeedMaxX"), "3");
    EXPECT_EQ(saved("Textures", "Layer3PatternChangeChance"), "77");
    EXPECT_EQ(saved("Textures", "Layer1SpeedMaxX"), "20");
}

TEST_F(TexturesPage, TheRefillShowsLayerOneAgain) {
    writeSettings("[Textures]\nLayer1SpeedMaxY=4\n");
    open();
    chooseLayer(5);
    restoreAnswer = RestoreDefaultsChoice::AllPages;
    // Restoring all pages while layer 5 is shown returns to layer 1, greys its enabled box again,
    // and shows the default 2 in place of the stored 4.
    click("cmdRestoreDefaults");
    EXPECT_TRUE(control<QRadioButton>("optTextures_Texture0")->isChecked());
    EXPECT_FALSE(box("chkTexturesEnabled")->isEnabled());
    EXPECT_EQ(slider("slrTextures_MaxYSpeed")->value(), 2);
}

} // namespace
