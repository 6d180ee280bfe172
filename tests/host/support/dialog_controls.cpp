/*
 * Tells the tests which widgets count as controls and names a widget for failure messages; both
 * only inspect the widget they are given.
 */
#include "support/dialog_controls.h"

#include "config/controls/colour_swatch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// qobject_cast also matches subclasses, so a QPushButton or a QSlider passes as a control.
bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const ColourSwatch*>(widget);
}

// An unnamed QLabel showing Speed gives label "Speed".
QString describe(const QWidget* widget) {
    if (!widget->objectName().isEmpty()) return widget->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return "label \"" + label->text() + "\"";
    return widget->metaObject()->className();
}
