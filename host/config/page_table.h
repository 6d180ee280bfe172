#pragma once

#include "common/settings_keys.h"
#include "config/controls/caption_frame.h"

#include <vector>

class QWidget;
class SettingsBinding;

// Pages whose controls are check boxes and labelled sliders in captioned frames are built from
// two tables: the frames from top to bottom, and the controls in the order their settings are
// shown. Each frame holds rows of a left and a right part.
namespace page_table {

enum class Kind {
    CheckBox,   // several in one part stand side by side
    Slider,     // with its label before it
    CaptionBox, // the check box in the caption of the control's frame
    Note,       // a line of text
};

enum Side { Left = 0, Right = 1 };

struct Frame {
    const char* name;
    const char* caption;
    CaptionBox box;
};

struct Control {
    Kind kind;
    const char* name;    // the control's object name
    const char* caption; // a check box's caption, a slider's label, a note's text
    const char* key;     // in the page's section; none for a note
    int frame;           // index in the frame table
    int row;
    Side side;
    int minimum = 0;
    int maximum = 0;
    int smallStep = 1;
    int largeStep = 10;
};

// Builds the frames and controls into the page and binds each control to its key.
void build(QWidget* page, SettingsBinding& binding, settings::Section section,
           const std::vector<Frame>& frames, const std::vector<Control>& controls);

} // namespace page_table
