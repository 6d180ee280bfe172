#pragma once

#include <QString>

class QWidget;

// Widgets that show something of their own (buttons, sliders, lists, text boxes, labels,
// swatches); whatever lies inside one belongs to it.
bool isControl(const QWidget* widget);

// Its object name, else the text of a label or the widget's class, for messages.
QString describe(const QWidget* widget);
