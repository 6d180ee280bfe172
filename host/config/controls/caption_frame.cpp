/*
 * A group box whose caption holds a check box only when CheckBox is asked for.
 */
#include "config/controls/caption_frame.h"

CaptionFrame::CaptionFrame(const QString& caption, CaptionBox box, QWidget* parent)
    : QGroupBox(caption, parent) {
    setCheckable(box == CaptionBox::CheckBox);
}
