/*
 * Describes the Tunnel page as data for page_table::build: four frames and a table of controls.
 * Each control names its widget, caption, Tunnel key, frame, row and side; sliders also give their
 * range, and chance sliders their steps. The constructor passes both tables to build along with
 * binding_. addValidationInput finds the ten side boxes among the page's children by the names in
 * kSideBoxes.
 */
#include "config/tunnel_page.h"

#include "config/page_table.h"
#include "config/validation.h"

#include <QCheckBox>
#include <array>

namespace {

using namespace page_table;

// Each value is used as a control's frame number and matches that frame's place in kFrames, so the
// enum and kFrames must stay in the same order.
enum TunnelFrame { Sides, Segments, Ripple, Oscillation };

// The Ripple frame's caption is a check box named chkTunnel_Ripple. The CaptionBox control of the
// same name in kControls ties it to RippleEnable.
const std::vector<Frame> kFrames = {
    {"frmTunnel_Sides", "Number of sides", CaptionBox::None},
    {"frmTunnel_Segments", "Number of segments", CaptionBox::None},
    {"chkTunnel_Ripple", " Ripple", CaptionBox::CheckBox},
    {"frmTunnel_BendFreq", "Oscillation", CaptionBox::None},
};

// The side controls and addValidationInput both take their names from this array, so they refer to
// the same boxes.
const std::array<const char*, 10> kSideBoxes = {
    "chkTunnelSides4",  "chkTunnelSides5",  "chkTunnelSides6",  "chkTunnelSides7",
    "chkTunnelSides8",  "chkTunnelSides16", "chkTunnelSides24", "chkTunnelSides32",
    "chkTunnelSides48", "chkTunnelSides64"};

constexpr int kChanceMaximum = 20000;
// The sides change chance goes up to 40000, twice the 20000 of the other chance sliders; every
// chance slider steps by 100 and 400.
constexpr int kSidesChanceMaximum = 40000;
constexpr int kChanceSmallStep = 100;
constexpr int kChanceLargeStep = 400;
constexpr int kAmountMaximum = 10;

// Side boxes and segment boxes both go in row 0, on the left of their frame.
Control side(const char* name, const char* caption, const char* key) {
    return {Kind::CheckBox, name, caption, key, Sides, 0, Left};
}

Control segments(const char* name, const char* caption, const char* key) {
    return {Kind::CheckBox, name, caption, key, Segments, 0, Left};
}

// Chance sliders start at 0 and sit on the right of their row.
Control chance(const char* name, const char* label, const char* key, int frame, int row,
               int maximum = kChanceMaximum) {
    return {Kind::Slider,    name, label, key, frame, row, Right, 0, maximum, kChanceSmallStep,
            kChanceLargeStep};
}

// The caller chooses the side and the range. For example, FlatChance runs 1 to 5 on the right of
// row 1 in the Sides frame.
Control amount(const char* name, const char* label, const char* key, int frame, int row, Side at,
               int minimum, int maximum) {
    return {Kind::Slider, name, label, key, frame, row, at, minimum, maximum};
}

// In the order the settings are shown.
const std::vector<Control> kControls = {
    side(kSideBoxes[0], "4", "Sides4"),
    side(kSideBoxes[1], "5", "Sides5"),
    side(kSideBoxes[2], "6", "Sides6"),
    side(kSideBoxes[3], "7", "Sides7"),
    side(kSideBoxes[4], "8", "Sides8"),
    side(kSideBoxes[5], "16", "Sides16"),
    side(kSideBoxes[6], "24", "Sides24"),
    side(kSideBoxes[7], "32", "Sides32"),
    side(kSideBoxes[8], "48", "Sides48"),
    side(kSideBoxes[9], "64", "Sides64"),
    {Kind::CheckBox, "chkTunnel_Flat", "Allow flattened tunnels", "Flat", Sides, 1, Left},
    amount("slrTunnel_FlatChance", "Chance of a flattened tunnel", "FlatChance", Sides, 1, Right, 1,
           5),
    chance("slrTunnel_SidesChangeChance", "Sides change chance", "SidesChangeChance", Sides, 0,
           kSidesChanceMaximum),
    amount("slrTunnel_BendFreqMaxX", "Maximum X axis", "BendFreqMaxX", Oscillation, 2, Left, 0,
           kAmountMaximum),
    amount("slrTunnel_BendFreqMaxY", "Maximum Y axis", "BendFreqMaxY", Oscillation, 3, Left, 0,
           kAmountMaximum),
    chance("slrTunnel_BendFreqChangeChanceX", "X axis change chance", "BendFreqChangeChanceX",
           Oscillation, 2),
    chance("slrTunnel_BendFreqChangeChanceY", "Y axis change chance", "BendFreqChangeChanceY",
           Oscillation, 3),
    amount("slrTunnel_BendIntensityMaxX", "Maximum X axis intensity", "BendIntensityMaxX",
           Oscillation, 4, Left, 100, 2000),
    amount("slrTunnel_BendIntensityMaxY", "Maximum Y axis intensity", "BendIntensityMaxY",
           Oscillation, 4, Right, 100, 2000),
    amount("slrTunnel_BendModifierX", "Maximum X axis modifier", "BendModifierMaxX", Oscillation, 0,
           Left, 130, 330),
    amount("slrTunnel_BendModifierY", "Maximum Y axis modifier", "BendModifierMaxY", Oscillation, 1,
           Left, 130, 330),
    chance("slrTunnel_BendModifierChangeChanceX", "X axis modifier change chance",
           "BendModifierChangeChanceX", Oscillation, 0),
    chance("slrTunnel_BendModifierChangeChanceY", "Y axis modifier change chance",
           "BendModifierChangeChanceY", Oscillation, 1),
    {Kind::CaptionBox, "chkTunnel_Ripple", nullptr, "RippleEnable", Ripple, 0, Left},
    amount("slrTunnel_RippleMaxX", "Maximum X axis ripple", "RippleMaxX", Ripple, 0, Left, 0,
           kAmountMaximum),
    amount("slrTunnel_RippleMaxY", "Maximum Y axis ripple", "RippleMaxY", Ripple, 1, Left, 0,
           kAmountMaximum),
    amount("slrTunnel_RippleMaxZ", "Maximum Z axis ripple", "RippleMaxZ", Ripple, 2, Left, 0,
           kAmountMaximum),
    chance("slrTunnel_RippleChangeChanceX", "X axis ripple change chance", "RippleChangeChanceX",
           Ripple, 0),
    chance("slrTunnel_RippleChangeChanceY", "Y axis ripple change chance", "RippleChangeChanceY",
           Ripple, 1),
    chance("slrTunnel_RippleChangeChanceZ", "Z axis ripple change chance", "RippleChangeChanceZ",
           Ripple, 2),
    amount("slrTunnel_RippleDepth", "Ripple depth", "RippleDepth", Ripple, 3, Left, 0,
           kAmountMaximum),
    chance("slrTunnel_RippleDepthChangeChance", "Ripple depth change chance",
           "RippleDepthChangeChance", Ripple, 3),
    {Kind::CheckBox, "chkTunnel_RippleMode0", "Mode 0", "RippleMode0", Ripple, 4, Left},
    {Kind::CheckBox, "chkTunnel_RippleMode1", "Mode 1", "RippleMode1", Ripple, 4, Left},
    {Kind::CheckBox, "chkTunnel_RippleMode2", "Mode 2", "RippleMode2", Ripple, 4, Left},
    chance("slrTunnel_RippleModeChangeChance", "Ripple mode change chance",
           "RippleModeChangeChance", Ripple, 4),
    segments("chkTunnel_Segs24", "24", "Segs24"),
    segments("chkTunnel_Segs32", "32", "Segs32"),
    segments("chkTunnel_Segs48", "48", "Segs48"),
    segments("chkTunnel_Segs64", "64", "Segs64"),
    segments("chkTunnel_Segs128", "128", "Segs128"),
    {Kind::Note, nullptr, "Only select 64 or 128 on high spec PCs!", nullptr, Segments, 0, Right},
};

} // namespace

TunnelPage::TunnelPage(PageContext& context) : ConfigurationPage(context) {
    // The frames, the controls and the Tunnel section are all passed to build along with this page
    // and binding_.
    build(this, binding_, settings::Section::Tunnel, kFrames, kControls);
}

void TunnelPage::addValidationInput(ValidationInput& input) const {
    // Starts false and turns true at the first side box whose state is anything but Unchecked. It
    // reads the boxes as they are, not the stored settings.
    input.anyTunnelSideTicked = false;
    for (const char* name : kSideBoxes)
        if (findChild<QCheckBox*>(name)->checkState() != Qt::Unchecked)
            input.anyTunnelSideTicked = true;
}
