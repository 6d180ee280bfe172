#pragma once

#include "config/controls/caption_frame.h"

class QLabel;
class QWidget;

// Small helpers that the hand-made pages build their controls with.

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// A captioned frame, with a check box in its caption when asked.
CaptionFrame* frame(const char* name, const char* caption, CaptionBox box = CaptionBox::None);

// A label that names a control (its buddy, when there is one).
QLabel* label(const char* text, QWidget* buddy = nullptr);
