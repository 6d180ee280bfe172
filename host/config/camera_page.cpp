/*
 * Builds the Camera settings page from two tables: kFrames gives the page's groups, and kControls
 * gives the sliders and check boxes placed in them, each tied to a key of the Camera section. The
 * constructor hands both tables, with the page's binding_, to build.
 */
#include "config/camera_page.h"

#include "config/page_table.h"

namespace {

using namespace page_table;

// Controls name their frame by this value, so it must follow the order of kFrames. The controls
// themselves list Yaw before Pitch, which is the other way round.
enum CameraFrame { Rotate, Pitch, Yaw, Zoom, Misc };

const std::vector<Frame> kFrames = {
    {"chkCamera_Rotate", " Rotate", CaptionBox::CheckBox},
    {"chkCamera_Pitch", " Pitch", CaptionBox::CheckBox},
    {"chkCamera_Yaw", " Yaw", CaptionBox::CheckBox},
    {"chkCamera_Zoom", " Zoom", CaptionBox::CheckBox},
    {"frmCamera_Misc", "Miscellaneous", CaptionBox::None},
};

// The change chances run from 0 to 20000 with steps of 100 and 400. Each maximum speed, yaw and
// pitch runs from 0 to 25.
constexpr int kChanceMaximum = 20000;
constexpr int kChanceSmallStep = 100;
constexpr int kChanceLargeStep = 400;
constexpr int kMotionMaximum = 25;

// Fills the slider's fields in order: after the side come the lowest value 0, the highest value,
// then the small and large steps.
Control chance(const char* name, const char* label, const char* key, int frame, int row,
               Side side) {
    return {
        Kind::Slider,    name, label, key, frame, row, side, 0, kChanceMaximum, kChanceSmallStep,
        kChanceLargeStep};
}

// In the order the settings are shown.
const std::vector<Control> kControls = {
    {Kind::CaptionBox, "chkCamera_Rotate", nullptr, "Rotate", Rotate, 0, Left},
    chance("slrCamera_RotateSpeedChangeChance", "Rotate change chance", "RotateChance", Rotate, 0,
           Right),
    {Kind::Slider, "slrCamera_RotateMaximumSpeed", "Maximum rotate speed", "RotateMax", Rotate, 0,
     Left, 0, kMotionMaximum},
    {Kind::CaptionBox, "chkCamera_Yaw", nullptr, "Yaw", Yaw, 0, Left},
    chance("slrCamera_YawSpeedChangeChance", "Yaw change chance", "YawChance", Yaw, 0, Right),
    {Kind::Slider, "slrCamera_YawMaximum", "Maximum yaw", "YawMax", Yaw, 0, Left, 0,
     kMotionMaximum},
    {Kind::CaptionBox, "chkCamera_Pitch", nullptr, "Pitch", Pitch, 0, Left},
    chance("slrCamera_PitchSpeedChangeChance", "Pitch change chance", "PitchChance", Pitch, 0,
           Right),
    {Kind::Slider, "slrCamera_PitchMaximum", "Maximum pitch", "PitchMax", Pitch, 0, Left, 0,
     kMotionMaximum},
    {Kind::CaptionBox, "chkCamera_Zoom", nullptr, "Zoom", Zoom, 0, Left},
    chance("slrCamera_ZoomSpeedChangeChance", "Zoom change chance", "ZoomChance", Zoom, 1, Left),
    {Kind::Slider, "slrCamera_ZoomMinimum", "Minimum zoom", "ZoomMin", Zoom, 0, Left, 1, 140},
    {Kind::Slider, "slrCamera_ZoomMaximum", "Maximum zoom", "ZoomMax", Zoom, 0, Right, 100, 140},
    {Kind::CheckBox, "chkCamera_DisableFog", "Disable fog", "DisableFog", Misc, 0, Left},
};

} // namespace

CameraPage::CameraPage(PageContext& context) : ConfigurationPage(context) {
    build(this, binding_, settings::Section::Camera, kFrames, kControls);
}
