/*
 * Small helpers that create page widgets, name them, or give them a buddy.
 */
#include "config/page_widgets.h"

#include <QLabel>

CaptionFrame* frame(const char* name, const char* caption, CaptionBox box) {
    return named(new CaptionFrame(caption, box), name);
}

QLabel* label(const char* text, QWidget* buddy) {
    auto* shown = new QLabel(text);
    // With no buddy given, the label names no control.
    if (buddy) shown->setBuddy(buddy);
    return shown;
}
