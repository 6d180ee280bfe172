/*
 * Holds the const table of settings that the host knows and answers lookups on it. Each entry
 * carries its section, key name, default text and value form, and some entries carry more fields.
 * sectionName turns a Section into its header text. keyIndex and settingKey find an entry by
 * section and exact name, and saveOrder lists the table's indices in table order, except that a
 * flagged entry moves one place earlier. Because the table never changes, a position that keyIndex
 * returns stays valid for the whole run.
 */
#include "common/settings_keys.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace settings {

namespace {

// sectionName uses the integer value of a Section as the index here, so the name at position n is
// the header text for the Section whose value is n. The table below lists its sections in this
// same order.
constexpr const char* kSectionNames[] = {"General", "Camera",   "Cube",  "Lights",
                                         "Tunnel",  "Textures", "Clock", "Themes"};

// A public time server; the renderer sets the clock from it when asked to.
constexpr const char* kTimeServer = "pool.ntp.org";

// Each entry gives, in order, the section, the key name as the file writes it, the default as the
// text the file would hold, and the value form. Every entry of form Name also points to a list.
// Two entries set further fields: Vsync a sixth, and Clock's Zoom a seventh. Switch defaults are
// True or False, Integer and Colour defaults are decimal text, and each Colour default here lies
// from 0 to 255. Some names repeat across sections (Enable in Cube, Clock and Themes; Zoom in
// Camera and Clock; ShowInImageFiles in Cube and Clock), so only section and name together
// identify an entry.
const std::array<SettingKey, kKeyCount> kSettingKeys = {{
    // General
    {Section::General, "AA", "False", ValueForm::Switch},
    {Section::General, "Dithering", "True", ValueForm::Switch},
    {Section::General, "UseDesktopRes", "True", ValueForm::Switch},
    {Section::General, "ResWidth", "1024", ValueForm::Integer},
    {Section::General, "ResHeight", "800", ValueForm::Integer},
    {Section::General, "ResDepth", "32", ValueForm::Integer},
    {Section::General, "AutoGenRandomWallpaper", "False", ValueForm::Switch},
    {Section::General, "WallpaperColour", "(None)", ValueForm::Name, &kWallpaperColours},
    {Section::General, "ScreenshotsDir", "c:\\program files\\kaleidon\\screenshots",
     ValueForm::Folder},
    {Section::General, "TextColourR", "255", ValueForm::Colour},
    {Section::General, "TextColourG", "255", ValueForm::Colour},
    {Section::General, "TextColourB", "255", ValueForm::Colour},
    {Section::General, "BackgroundColourR", "0", ValueForm::Colour},
    {Section::General, "BackgroundColourG", "0", ValueForm::Colour},
    {Section::General, "BackgroundColourB", "100", ValueForm::Colour},
    {Section::General, "ShowBackground", "True", ValueForm::Switch},
    {Section::General, "ShowFPS", "False", ValueForm::Switch},
    {Section::General, "ShowLogo", "True", ValueForm::Switch},
    {Section::General, "Fade", "True", ValueForm::Switch},
    {Section::General, "Wireframe", "False", ValueForm::Switch},
    {Section::General, "StartLocked", "False", ValueForm::Switch},
    {Section::General, "DisableInteractive", "False", ValueForm::Switch},
    {Section::General, "PreventSysKeys", "True", ValueForm::Switch},
    {Section::General, "SpeedLock", "False", ValueForm::Switch},
    {Section::General, "SpeedVariable", "True", ValueForm::Switch},
    {Section::General, "SpeedMin", "20", ValueForm::Integer},
    {Section::General, "SpeedMax", "75", ValueForm::Integer},
    {Section::General, "SpeedChangeChance", "1000", ValueForm::Integer},
    {Section::General, "Vsync", "True", ValueForm::Switch, nullptr, "VSync"},
    {Section::General, "MessageDelay", "2", ValueForm::Integer},

    // Camera
    {Section::Camera, "Rotate", "True", ValueForm::Switch},
    {Section::Camera, "RotateChance", "1000", ValueForm::Integer},
    {Section::Camera, "RotateMax", "25", ValueForm::Integer},
    {Section::Camera, "Yaw", "True", ValueForm::Switch},
    {Section::Camera, "YawChance", "1000", ValueForm::Integer},
    {Section::Camera, "YawMax", "25", ValueForm::Integer},
    {Section::Camera, "Pitch", "True", ValueForm::Switch},
    {Section::Camera, "PitchChance", "1000", ValueForm::Integer},
    {Section::Camera, "PitchMax", "25", ValueForm::Integer},
    {Section::Camera, "Zoom", "True", ValueForm::Switch},
    {Section::Camera, "ZoomChance", "1000", ValueForm::Integer},
    {Section::Camera, "ZoomMin", "1", ValueForm::Integer},
    {Section::Camera, "ZoomMax", "140", ValueForm::Integer},
    {Section::Camera, "DisableFog", "False", ValueForm::Switch},

    // Cube
    {Section::Cube, "Enable", "False", ValueForm::Switch},
    {Section::Cube, "ImageFile1", kLogoMarker, ValueForm::Picture},
    {Section::Cube, "ImageFile2", kLogoMarker, ValueForm::Picture},
    {Section::Cube, "ImageFile3", kLogoMarker, ValueForm::Picture},
    {Section::Cube, "ImageFile4", kLogoMarker, ValueForm::Picture},
    {Section::Cube, "ImageFile5", kLogoMarker, ValueForm::Picture},
    {Section::Cube, "ImageFile6", kLogoMarker, ValueForm::Picture},
    {Section::Cube, "EnableImageMask1", "True", ValueForm::Switch},
    {Section::Cube, "EnableImageMask2", "True", ValueForm::Switch},
    {Section::Cube, "EnableImageMask3", "True", ValueForm::Switch},
    {Section::Cube, "EnableImageMask4", "True", ValueForm::Switch},
    {Section::Cube, "EnableImageMask5", "True", ValueForm::Switch},
    {Section::Cube, "EnableImageMask6", "True", ValueForm::Switch},
    {Section::Cube, "ImageMaskColourR1", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourG1", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourB1", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourR2", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourG2", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourB2", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourR3", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourG3", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourB3", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourR4", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourG4", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourB4", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourR5", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourG5", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourB5", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourR6", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourG6", "0", ValueForm::Colour},
    {Section::Cube, "ImageMaskColourB6", "0", ValueForm::Colour},
    {Section::Cube, "SpinChangeChance", "1000", ValueForm::Integer},
    {Section::Cube, "SpinMaxXSpeed", "1", ValueForm::Integer},
    {Section::Cube, "SpinMaxYSpeed", "1", ValueForm::Integer},
    {Section::Cube, "SpinMaxZSpeed", "1", ValueForm::Integer},
    {Section::Cube, "FadeEnable", "True", ValueForm::Switch},
    {Section::Cube, "FadeFrequency", "10000", ValueForm::Integer},
    {Section::Cube, "ShowInImageFiles", "False", ValueForm::Switch},
    {Section::Cube, "ImageUseOneForAll", "True", ValueForm::Switch},

    // Lights
    {Section::Lights, "AmbientEnable", "True", ValueForm::Switch},
    {Section::Lights, "AmbientFixedLight", "False", ValueForm::Switch},
    {Section::Lights, "AmbientFixedLightColourR", "255", ValueForm::Colour},
    {Section::Lights, "AmbientFixedLightColourG", "255", ValueForm::Colour},
    {Section::Lights, "AmbientFixedLightColourB", "255", ValueForm::Colour},
    {Section::Lights, "AmbientRandomLight", "True", ValueForm::Switch},
    {Section::Lights, "AmbientRandomLightChangeChanceR", "1000", ValueForm::Integer},
    {Section::Lights, "AmbientRandomLightChangeChanceG", "1000", ValueForm::Integer},
    {Section::Lights, "AmbientRandomLightChangeChanceB", "1000", ValueForm::Integer},
    {Section::Lights, "AmbientRandomLightMinColourR", "0", ValueForm::Colour},
    {Section::Lights, "AmbientRandomLightMinColourG", "0", ValueForm::Colour},
    {Section::Lights, "AmbientRandomLightMinColourB", "0", ValueForm::Colour},
    {Section::Lights, "AmbientRandomLightMaxColourR", "255", ValueForm::Colour},
    {Section::Lights, "AmbientRandomLightMaxColourG", "255", ValueForm::Colour},
    {Section::Lights, "AmbientRandomLightMaxColourB", "255", ValueForm::Colour},
    {Section::Lights, "Spot1Enable", "True", ValueForm::Switch},
    {Section::Lights, "Spot1FixedLight", "False", ValueForm::Switch},
    {Section::Lights, "Spot1FixedLightColourR", "255", ValueForm::Colour},
    {Section::Lights, "Spot1FixedLightColourG", "255", ValueForm::Colour},
    {Section::Lights, "Spot1FixedLightColourB", "255", ValueForm::Colour},
    {Section::Lights, "Spot1RandomLight", "True", ValueForm::Switch},
    {Section::Lights, "Spot1RandomLightChangeChanceR", "1000", ValueForm::Integer},
    {Section::Lights, "Spot1RandomLightChangeChanceG", "1000", ValueForm::Integer},
    {Section::Lights, "Spot1RandomLightChangeChanceB", "1000", ValueForm::Integer},
    {Section::Lights, "Spot1RandomLightMinColourR", "0", ValueForm::Colour},
    {Section::Lights, "Spot1RandomLightMinColourG", "0", ValueForm::Colour},
    {Section::Lights, "Spot1RandomLightMinColourB", "0", ValueForm::Colour},
    {Section::Lights, "Spot1RandomLightMaxColourR", "255", ValueForm::Colour},
    {Section::Lights, "Spot1RandomLightMaxColourG", "255", ValueForm::Colour},
    {Section::Lights, "Spot1RandomLightMaxColourB", "255", ValueForm::Colour},
    {Section::Lights, "Spot2Enable", "True", ValueForm::Switch},
    {Section::Lights, "Spot2FixedLight", "False", ValueForm::Switch},
    {Section::Lights, "Spot2FixedLightColourR", "255", ValueForm::Colour},
    {Section::Lights, "Spot2FixedLightColourG", "255", ValueForm::Colour},
    {Section::Lights, "Spot2FixedLightColourB", "255", ValueForm::Colour},
    {Section::Lights, "Spot2RandomLight", "True", ValueForm::Switch},
    {Section::Lights, "Spot2RandomLightChangeChanceR", "1000", ValueForm::Integer},
    {Section::Lights, "Spot2RandomLightChangeChanceG", "1000", ValueForm::Integer},
    {Section::Lights, "Spot2RandomLightChangeChanceB", "1000", ValueForm::Integer},
    {Section::Lights, "Spot2RandomLightMinColourR", "0", ValueForm::Colour},
    {Section::Lights, "Spot2RandomLightMinColourG", "0", ValueForm::Colour},
    {Section::Lights, "Spot2RandomLightMinColourB", "0", ValueForm::Colour},
    {Section::Lights, "Spot2RandomLightMaxColourR", "255", ValueForm::Colour},
    {Section::Lights, "Spot2RandomLightMaxColourG", "255", ValueForm::Colour},
    {Section::Lights, "Spot2RandomLightMaxColourB", "255", ValueForm::Colour},

    // Tunnel
    {Section::Tunnel, "Sides4", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides5", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides6", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides7", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides8", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides16", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides24", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides32", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides48", "True", ValueForm::Switch},
    {Section::Tunnel, "Sides64", "True", ValueForm::Switch},
    {Section::Tunnel, "SidesChangeChance", "40000", ValueForm::Integer},
    {Section::Tunnel, "Flat", "True", ValueForm::Switch},
    {Section::Tunnel, "FlatChance", "5", ValueForm::Integer},
    {Section::Tunnel, "BendFreqMaxX", "6", ValueForm::Integer},
    {Section::Tunnel, "BendFreqMaxY", "6", ValueForm::Integer},
    {Section::Tunnel, "BendFreqChangeChanceX", "1000", ValueForm::Integer},
    {Section::Tunnel, "BendFreqChangeChanceY", "1000", ValueForm::Integer},
    {Section::Tunnel, "BendIntensityMaxX", "2000", ValueForm::Integer},
    {Section::Tunnel, "BendIntensityMaxY", "2000", ValueForm::Integer},
    {Section::Tunnel, "BendModifierMaxX", "330", ValueForm::Integer},
    {Section::Tunnel, "BendModifierMaxY", "330", ValueForm::Integer},
    {Section::Tunnel, "BendModifierChangeChanceX", "1000", ValueForm::Integer},
    {Section::Tunnel, "BendModifierChangeChanceY", "1000", ValueForm::Integer},
    {Section::Tunnel, "RippleEnable", "True", ValueForm::Switch},
    {Section::Tunnel, "RippleMaxX", "8", ValueForm::Integer},
    {Section::Tunnel, "RippleChangeChanceX", "1000", ValueForm::Integer},
    {Section::Tunnel, "RippleMaxY", "8", ValueForm::Integer},
    {Section::Tunnel, "RippleChangeChanceY", "1000", ValueForm::Integer},
    {Section::Tunnel, "RippleMaxZ", "8", ValueForm::Integer},
    {Section::Tunnel, "RippleChangeChanceZ", "1000", ValueForm::Integer},
    {Section::Tunnel, "RippleDepth", "8", ValueForm::Integer},
    {Section::Tunnel, "RippleDepthChangeChance", "1000", ValueForm::Integer},
    {Section::Tunnel, "RippleMode0", "True", ValueForm::Switch},
    {Section::Tunnel, "RippleMode1", "True", ValueForm::Switch},
    {Section::Tunnel, "RippleMode2", "True", ValueForm::Switch},
    {Section::Tunnel, "RippleModeChangeChance", "1000", ValueForm::Integer},
    {Section::Tunnel, "Segs24", "True", ValueForm::Switch},
    {Section::Tunnel, "Segs32", "True", ValueForm::Switch},
    {Section::Tunnel, "Segs48", "True", ValueForm::Switch},
    {Section::Tunnel, "Segs64", "True", ValueForm::Switch},
    {Section::Tunnel, "Segs128", "False", ValueForm::Switch},

    // Textures
    {Section::Textures, "Layer1ColourScale", "Random", ValueForm::Name, &kColourScales},
    {Section::Textures, "Layer1ColourScaleChance", "40", ValueForm::Integer},
    {Section::Textures, "Layer1SpeedMaxX", "2", ValueForm::Integer},
    {Section::Textures, "Layer1SpeedMaxY", "2", ValueForm::Integer},
    {Section::Textures, "Layer1SpeedChangeChanceX", "1000", ValueForm::Integer},
    {Section::Textures, "Layer1SpeedChangeChanceY", "1000", ValueForm::Integer},
    {Section::Textures, "Layer1PatternChangeChance", "4000", ValueForm::Integer},
    {Section::Textures, "Layer1ScaleChangeChance", "3000", ValueForm::Integer},
    {Section::Textures, "Layer1UnfilledRectangles", "True", ValueForm::Switch},
    {Section::Textures, "Layer2Enable", "True", ValueForm::Switch},
    {Section::Textures, "Layer2ColourScale", "Random", ValueForm::Name, &kColourScales},
    {Section::Textures, "Layer2ColourScaleChance", "10", ValueForm::Integer},
    {Section::Textures, "Layer2SpeedMaxX", "3", ValueForm::Integer},
    {Section::Textures, "Layer2SpeedMaxY", "3", ValueForm::Integer},
    {Section::Textures, "Layer2SpeedChangeChanceX", "1000", ValueForm::Integer},
    {Section::Textures, "Layer2SpeedChangeChanceY", "1000", ValueForm::Integer},
    {Section::Textures, "Layer2PatternChangeChance", "4000", ValueForm::Integer},
    {Section::Textures, "Layer2ScaleChangeChance", "3000", ValueForm::Integer},
    {Section::Textures, "Layer2PatternBlankChance", "30", ValueForm::Integer},
    {Section::Textures, "Layer2UnfilledRectangles", "True", ValueForm::Switch},
    {Section::Textures, "Layer2Rotation", "True", ValueForm::Switch},
    {Section::Textures, "Layer2RotationChance", "30", ValueForm::Integer},
    {Section::Textures, "Layer3Enable", "True", ValueForm::Switch},
    {Section::Textures, "Layer3ColourScale", "Random", ValueForm::Name, &kColourScales},
    {Section::Textures, "Layer3ColourScaleChance", "10", ValueForm::Integer},
    {Section::Textures, "Layer3SpeedMaxX", "3", ValueForm::Integer},
    {Section::Textures, "Layer3SpeedMaxY", "3", ValueForm::Integer},
    {Section::Textures, "Layer3SpeedChangeChanceX", "1000", ValueForm::Integer},
    {Section::Textures, "Layer3SpeedChangeChanceY", "1000", ValueForm::Integer},
    {Section::Textures, "Layer3PatternChangeChance", "4000", ValueForm::Integer},
    {Section::Textures, "Layer3ScaleChangeChance", "3000", ValueForm::Integer},
    {Section::Textures, "Layer3PatternBlankChance", "30", ValueForm::Integer},
    {Section::Textures, "Layer3UnfilledRectangles", "True", ValueForm::Switch},
    {Section::Textures, "Layer3Rotation", "True", ValueForm::Switch},
    {Section::Textures, "Layer3RotationChance", "30", ValueForm::Integer},
    {Section::Textures, "Layer4Enable", "True", ValueForm::Switch},
    {Section::Textures, "Layer4ColourScale", "Random", ValueForm::Name, &kColourScales},
    {Section::Textures, "Layer4ColourScaleChance", "10", ValueForm::Integer},
    {Section::Textures, "Layer4SpeedMaxX", "3", ValueForm::Integer},
    {Section::Textures, "Layer4SpeedMaxY", "3", ValueForm::Integer},
    {Section::Textures, "Layer4SpeedChangeChanceX", "1000", ValueForm::Integer},
    {Section::Textures, "Layer4SpeedChangeChanceY", "1000", ValueForm::Integer},
    {Section::Textures, "Layer4PatternChangeChance", "4000", ValueForm::Integer},
    {Section::Textures, "Layer4ScaleChangeChance", "3000", ValueForm::Integer},
    {Section::Textures, "Layer4PatternBlankChance", "30", ValueForm::Integer},
    {Section::Textures, "Layer5Enable", "True", ValueForm::Switch},
    {Section::Textures, "Layer5ColourScale", "Random", ValueForm::Name, &kColourScales},
    {Section::Textures, "Layer5ColourScaleChance", "10", ValueForm::Integer},
    {Section::Textures, "Layer5SpeedMaxX", "1", ValueForm::Integer},
    {Section::Textures, "Layer5SpeedMaxY", "1", ValueForm::Integer},
    {Section::Textures, "Layer5SpeedChangeChanceX", "1000", ValueForm::Integer},
    {Section::Textures, "Layer5SpeedChangeChanceY", "1000", ValueForm::Integer},
    {Section::Textures, "Layer5PatternChangeChance", "4000", ValueForm::Integer},
    {Section::Textures, "Layer5ScaleChangeChance", "3000", ValueForm::Integer},
    {Section::Textures, "Layer5PatternBlankChance", "30", ValueForm::Integer},
    {Section::Textures, "MaximumVisibleTextures", "3", ValueForm::Integer},

    // Clock
    {Section::Clock, "Enable", "False", ValueForm::Switch},
    {Section::Clock, "Type", "Analogue", ValueForm::Name, &kClockTypes},
    {Section::Clock, "ShowSecond", "True", ValueForm::Switch},
    {Section::Clock, "DimBackground", "False", ValueForm::Switch},
    {Section::Clock, "SyncUpdate", "False", ValueForm::Switch},
    {Section::Clock, "SyncServer", kTimeServer, ValueForm::HostName},
    {Section::Clock, "ShowInImageFiles", "False", ValueForm::Switch},
    {Section::Clock, "Zoom", "True", ValueForm::Switch, nullptr, nullptr, true},
    {Section::Clock, "Style", "Smiley", ValueForm::Name, &kClockFaces},
    {Section::Clock, "Size", "Large", ValueForm::Name, &kClockSizes},
    {Section::Clock, "HMHandColourR", "0", ValueForm::Colour},
    {Section::Clock, "HMHandColourG", "0", ValueForm::Colour},
    {Section::Clock, "HMHandColourB", "255", ValueForm::Colour},
    {Section::Clock, "SHandColourR", "255", ValueForm::Colour},
    {Section::Clock, "SHandColourG", "0", ValueForm::Colour},
    {Section::Clock, "SHandColourB", "0", ValueForm::Colour},
    {Section::Clock, "CPinColourR", "100", ValueForm::Colour},
    {Section::Clock, "CPinColourG", "100", ValueForm::Colour},
    {Section::Clock, "CPinColourB", "100", ValueForm::Colour},
    {Section::Clock, "HandShape", "Round", ValueForm::Name, &kHandShapes},
    {Section::Clock, "DigitalStyle", "LED Red", ValueForm::Name, &kDigitalStyles},
    {Section::Clock, "DigitalShowSeconds", "True", ValueForm::Switch},
    {Section::Clock, "DigitalSmallSeconds", "True", ValueForm::Switch},
    {Section::Clock, "DigitalSize", "Large", ValueForm::Name, &kClockSizes},

    // Themes
    {Section::Themes, "LoadLast", "True", ValueForm::Switch},
    {Section::Themes, "Enable", "True", ValueForm::Switch},
    {Section::Themes, "LoadFreq", "1", ValueForm::Integer},
    {Section::Themes, "Chance", "20", ValueForm::Integer},
    {Section::Themes, "Dir", "c:\\program files\\kaleidon\\themes", ValueForm::Folder},
    {Section::Themes, "NameShow", "False", ValueForm::Switch},
    {Section::Themes, "NameAlert", "False", ValueForm::Switch},
}};

} // namespace

// Callers index this table with the positions that keyIndex and saveOrder return.
const std::array<SettingKey, kKeyCount>& settingKeys() {
    return kSettingKeys;
}

const char* sectionName(Section section) {
    // The enumerator is cast to int and used as an index into the eight names, so the result is
    // right only while each Section's value matches its place in kSectionNames.
    return kSectionNames[static_cast<int>(section)];
}

// The search runs linearly from the start of the table and returns the first entry whose section
// is equal to the one given and whose name matches byte for byte. Letter case counts here, unlike
// in the file lookups of ProfileText. (Clock, "Zoom") finds the Clock entry, not the Camera entry
// earlier in the table, while (Clock, "zoom") finds nothing.
std::size_t keyIndex(Section section, std::string_view name) {
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i)
        if (kSettingKeys[i].section == section && kSettingKeys[i].name == name)
            return i;
    // Instead of returning a position past the table, a pair with no entry throws
    // std::out_of_range naming both parts. (Clock, "Foo") gives the message "no setting
    // Clock/Foo".
    throw std::out_of_range(std::string("no setting ") + sectionName(section) + "/" +
                            std::string(name));
}

const SettingKey& settingKey(Section section, std::string_view name) {
    // This is keyIndex's lookup, returning the entry itself, and it throws in the same case.
    return kSettingKeys[keyIndex(section, name)];
}

// Indices are appended from 0 upward, and each time an entry is flagged savedAheadOfPrevious it is
// swapped with the index that then ends the list, which puts it one place earlier. Looking only at
// positions 5 to 7 with just 7 flagged, the list grows 5, then 5 6, then 5 6 7, and the swap gives
// 5 7 6. With both 6 and 7 flagged it goes 6 5, then 6 5 7, then 6 7 5, so the unflagged 5 falls
// back two places.
std::vector<std::size_t> saveOrder() {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
        order.push_back(i);
        if (kSettingKeys[i].savedAheadOfPrevious)
            std::swap(order[order.size() - 1], order[order.size() - 2]);
    }
    // Each step only appends or swaps, so every index of the table appears exactly once. The list
    // is rebuilt on every call.
    return order;
}

} // namespace settings
