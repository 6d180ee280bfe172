/*
 * Opens the configuration dialog through the DialogTest harness and checks its Camera and Tunnel
 * pages. It covers each slider's range, step sizes and the single key it writes, and the frame
 * each control sits in. It also checks the defaults shown with no settings file, how caption check
 * boxes and the Tunnel Flat key save, and that no cross-check runs on these pages. Saved files are
 * compared byte for byte with ProfileText edits of the previous file, so any stray write shows up.
 */
#include "support/dialog_harness.h"

#include "config/controls/slider.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>

namespace {

// One row per slider: its object name, the section and key it saves to, and its range. A nonzero
// largeStep also requires a single step of 100.
struct SliderFacts {
    const char* name;
    const char* section;
    const char* key;
    int minimum;
    int maximum;
    int largeStep; // 0: the slider's own
};

// The ranges each slider of the two pages is made with, and the key it writes.
const SliderFacts kSliders[] = {
    {"slrCamera_RotateMaximumSpeed", "Camera", "RotateMax", 0, 25, 0},
    {"slrCamera_RotateSpeedChangeChance", "Camera", "RotateChance", 0, 20000, 400},
    {"slrCamera_PitchMaximum", "Camera", "PitchMax", 0, 25, 0},
    {"slrCamera_PitchSpeedChangeChance", "Camera", "PitchChance", 0, 20000, 400},
    {"slrCamera_YawMaximum", "Camera", "YawMax", 0, 25, 0},
    {"slrCamera_YawSpeedChangeChance", "Camera", "YawChance", 0, 20000, 400},
    {"slrCamera_ZoomMinimum", "Camera", "ZoomMin", 1, 140, 0},
    {"slrCamera_ZoomMaximum", "Camera", "ZoomMax", 100, 140, 0},
    {"slrCamera_ZoomSpeedChangeChance", "Camera", "ZoomChance", 0, 20000, 400},
    {"slrTunnel_SidesChangeChance", "Tunnel", "SidesChangeChance", 0, 40000, 400},
    {"slrTunnel_FlatChance", "Tunnel", "FlatChance", 1, 5, 0},
    {"slrTunnel_RippleMaxX", "Tunnel", "RippleMaxX", 0, 10, 0},
    {"slrTunnel_RippleChangeChanceX", "Tunnel", "RippleChangeChanceX", 0, 20000, 400},
    {"slrTunnel_RippleMaxY", "Tunnel", "RippleMaxY", 0, 10, 0},
    {"slrTunnel_RippleChangeChanceY", "Tunnel", "RippleChangeChanceY", 0, 20000, 400},
    {"slrTunnel_RippleMaxZ", "Tunnel", "RippleMaxZ", 0, 10, 0},
    {"slrTunnel_RippleChangeChanceZ", "Tunnel", "RippleChangeChanceZ", 0, 20000, 400},
    {"slrTunnel_RippleDepth", "Tunnel", "RippleDepth", 0, 10, 0},
    {"slrTunnel_RippleDepthChangeChance", "Tunnel", "RippleDepthChangeChance", 0, 20000, 400},
    {"slrTunnel_RippleModeChangeChance", "Tunnel", "RippleModeChangeChance", 0, 20000, 400},
    {"slrTunnel_BendModifierX", "Tunnel", "BendModifierMaxX", 130, 330, 0},
    {"slrTunnel_BendModifierY", "Tunnel", "BendModifierMaxY", 130, 330, 0},
    {"slrTunnel_BendModifierChangeChanceX", "Tunnel", "BendModifierChangeChanceX", 0, 20000, 400},
    {"slrTunnel_BendModifierChangeChanceY", "Tunnel", "BendModifierChangeChanceY", 0, 20000, 400},
    {"slrTunnel_BendFreqMaxX", "Tunnel", "BendFreqMaxX", 0, 10, 0},
    {"slrTunnel_BendFreqMaxY", "Tunnel", "BendFreqMaxY", 0, 10, 0},
    {"slrTunnel_BendFreqChangeChanceX", "Tunnel", "BendFreqChangeChanceX", 0, 20000, 400},
    {"slrTunnel_BendFreqChangeChanceY", "Tunnel", "BendFreqChangeChanceY", 0, 20000, 400},
    {"slrTunnel_BendIntensityMaxX", "Tunnel", "BendIntensityMaxX", 100, 2000, 0},
    {"slrTunnel_BendIntensityMaxY", "Tunnel", "BendIntensityMaxY", 100, 2000, 0},
};

using CameraAndTunnelPages = DialogTest;

TEST_F(CameraAndTunnelPages, EverySliderHasItsRangeAndWritesOnlyItsKey) {
    open();
    // The first Apply writes every key, so each later save starts from a full file and a moved
    // slider can change one line only.
    click("cmdApply");
    for (const SliderFacts& facts : kSliders) {
        auto* slider = control<Slider>(facts.name);
        EXPECT_EQ(slider->minimum(), facts.minimum) << facts.name;
        EXPECT_EQ(slider->maximum(), facts.maximum) << facts.name;
        if (facts.largeStep) {
            EXPECT_EQ(slider->pageStep(), facts.largeStep) << facts.name;
            EXPECT_EQ(slider->singleStep(), 100) << facts.name;
        }
        const std::string file = readFile(path);
        // Picks a value other than the one shown: the minimum, or minimum + 1 when the slider
        // already stands there. For example, ZoomMaximum, 100 to 140, shows 140 by default and is
        // moved to 100.
        const int moved = slider->value() == facts.minimum ? facts.minimum + 1 : facts.minimum;
        slider->setValue(moved);
        click("cmdApply");
        EXPECT_EQ(saved(facts.section, facts.key), std::to_string(moved)) << facts.name;
        // The wanted file is the previous one with just this key set. A slider that wrote a second
        // key or touched other text would fail the compare.
        ProfileText expected(file);
        expected.setValue(facts.section, facts.key, std::to_string(moved));
        EXPECT_EQ(readFile(path), expected.content()) << facts.name;
    }
}

TEST_F(CameraAndTunnelPages, EveryControlStandsInItsFrame) {
    // Each pair names a control and the object name of its direct parent widget. For the Camera
    // sliders that parent is the checkable group box captioning them.
    const std::pair<const char*, const char*> places[] = {
        {"slrCamera_RotateMaximumSpeed", "chkCamera_Rotate"},
        {"slrCamera_PitchSpeedChangeChance", "chkCamera_Pitch"},
        {"slrCamera_YawMaximum", "chkCamera_Yaw"},
        {"slrCamera_ZoomSpeedChangeChance", "chkCamera_Zoom"},
        {"chkCamera_DisableFog", "frmCamera_Misc"},
        {"chkTunnelSides4", "frmTunnel_Sides"},
        {"chkTunnel_Flat", "frmTunnel_Sides"},
        {"slrTunnel_FlatChance", "frmTunnel_Sides"},
        {"chkTunnel_Segs24", "frmTunnel_Segments"},
        {"chkTunnel_Segs128", "frmTunnel_Segments"},
        {"chkTunnel_RippleMode1", "chkTunnel_Ripple"},
        {"slrTunnel_RippleDepth", "chkTunnel_Ripple"},
        {"slrTunnel_BendIntensityMaxY", "frmTunnel_BendFreq"},
    };
    open();
    for (const auto& [name, frame] : places)
        EXPECT_EQ(control<QWidget>(name)->parentWidget()->objectName().toStdString(), frame)
            << name;
}

TEST_F(CameraAndTunnelPages, TheDefaultsShowAsTheyShould) {
    // No settings file is written first, so every control shows its default.
    open();
    for (const char* frame : {"chkCamera_Rotate", "chkCamera_Pitch", "chkCamera_Yaw",
                              "chkCamera_Zoom", "chkTunnel_Ripple"})
        EXPECT_TRUE(control<QGroupBox>(frame)->isChecked()) << frame;
    EXPECT_FALSE(control<QGroupBox>("frmCamera_Misc")->isCheckable());
    EXPECT_EQ(control<QGroupBox>("chkTunnel_Ripple")->title(), " Ripple");
    EXPECT_FALSE(control<QCheckBox>("chkCamera_DisableFog")->isChecked());
    EXPECT_EQ(control<Slider>("slrCamera_ZoomMinimum")->value(), 1);
    EXPECT_EQ(control<Slider>("slrCamera_ZoomMaximum")->value(), 140);
    EXPECT_EQ(control<Slider>("slrCamera_PitchSpeedChangeChance")->value(), 1000);
    for (const char* box :
         {"chkTunnelSides4", "chkTunnelSides64", "chkTunnel_Segs24", "chkTunnel_Segs64",
          "chkTunnel_Flat", "chkTunnel_RippleMode0", "chkTunnel_RippleMode2"})
        EXPECT_TRUE(control<QCheckBox>(box)->isChecked()) << box;
    EXPECT_FALSE(control<QCheckBox>("chkTunnel_Segs128")->isChecked());
}

TEST_F(CameraAndTunnelPages, CaptionBoxesWriteTheirKeyAndLeaveTheFrameSettingsAlone) {
    // Pitch=true in lower case does not show as ticked. YawMax=25.9 and RotateChance=999.5 show
    // with the fraction dropped, as 25 and 999.
    writeSettings("[Camera]\nPitch=true\nYawMax=25.9\nRotateChance=999.5\n");
    open();
    EXPECT_FALSE(control<QGroupBox>("chkCamera_Pitch")->isChecked());
    EXPECT_EQ(control<Slider>("slrCamera_RotateSpeedChangeChance")->value(), 999);
    control<QGroupBox>("chkCamera_Yaw")->setChecked(false);
    control<QGroupBox>("chkTunnel_Ripple")->setChecked(false);
    click("cmdApply");
    EXPECT_EQ(saved("Camera", "Yaw"), "False");
    // Unticking the Yaw box saves Yaw=False, yet YawMax is still written, with the 25 its slider
    // shows.
    EXPECT_EQ(saved("Camera", "YawMax"), "25");
    // The box stood ticked before it was shown unticked, and stores what it shows.
    EXPECT_EQ(saved("Camera", "Pitch"), "False");
    EXPECT_EQ(saved("Tunnel", "RippleEnable"), "False");
    // Sliders inside the unticked Ripple box are still saved; RippleMaxX is written as 8.
    EXPECT_EQ(saved("Tunnel", "RippleMaxX"), "8");

    control<QGroupBox>("chkCamera_Pitch")->setChecked(true);
    // click() toggles, so Segs128, unticked by default, becomes ticked and saves True.
    control<QCheckBox>("chkTunnel_Segs128")->click();
    click("cmdApply");
    EXPECT_EQ(saved("Camera", "Pitch"), "True");
    EXPECT_EQ(saved("Tunnel", "Segs128"), "True");
}

TEST_F(CameraAndTunnelPages, NoCheckComparesTheZoomRangeOrTheOtherBoxes) {
    open();
    // ZoomMin above ZoomMax and every segment and ripple mode box toggled still let OK through
    // without a message. Each is saved just as set.
    control<Slider>("slrCamera_ZoomMinimum")->setValue(130);
    control<Slider>("slrCamera_ZoomMaximum")->setValue(100);
    for (const char* box :
         {"chkTunnel_Segs24", "chkTunnel_Segs32", "chkTunnel_Segs48", "chkTunnel_Segs64",
          "chkTunnel_RippleMode0", "chkTunnel_RippleMode1", "chkTunnel_RippleMode2"})
        control<QCheckBox>(box)->click();
    click("cmdOK");
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(saved("Camera", "ZoomMin"), "130");
    EXPECT_EQ(saved("Camera", "ZoomMax"), "100");
    EXPECT_EQ(saved("Tunnel", "Segs24"), "False");
    EXPECT_EQ(saved("Tunnel", "RippleMode2"), "False");
}

TEST_F(CameraAndTunnelPages, TheTunnelFlatKeyKeepsItsTextUntilTheBoxIsClicked) {
    // Flat=true in lower case shows unticked, yet Apply writes the text back unchanged. Once the
    // box is clicked, here twice so it ends unticked again, the saved text becomes False.
    writeSettings("[Tunnel]\nFlat=true\n");
    open();
    auto* flat = control<QCheckBox>("chkTunnel_Flat");
    EXPECT_FALSE(flat->isChecked());
    click("cmdApply");
    EXPECT_EQ(saved("Tunnel", "Flat"), "true");
    flat->click();
    flat->click();
    click("cmdApply");
    EXPECT_EQ(saved("Tunnel", "Flat"), "False");
}

} // namespace
