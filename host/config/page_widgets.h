#pragma once

#include "config/controls/caption_frame.h"

#include <QCheckBox>

#include <map>
#include <string_view>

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

// A check box of a page: the key it shows, its object name and its caption.
struct CheckBoxText {
    const char* key;
    const char* name;
    const char* caption;
};

// The page's check boxes, made from their texts, by key.
template <size_t N>
std::map<std::string_view, QCheckBox*> makeCheckBoxes(const CheckBoxText (&texts)[N]) {
    std::map<std::string_view, QCheckBox*> boxes;
    for (const CheckBoxText& text : texts)
        boxes[text.key] = named(new QCheckBox(text.caption), text.name);
    return boxes;
}
