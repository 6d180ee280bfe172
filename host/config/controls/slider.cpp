/*
 * A horizontal slider with a minimum width that reports every value it is asked to show and shows
 * its value as a tooltip.
 */
#include "config/controls/slider.h"

#include <QEvent>

namespace {

constexpr int kMinimumWidth = 90;

} // namespace

Slider::Slider(int minimum, int maximum, int smallStep, int largeStep, QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
    setRange(minimum, maximum);
    setSingleStep(smallStep);
    setPageStep(largeStep);
    setMinimumWidth(kMinimumWidth);
}

// For example, a slider at 100 in the range 0 to 100 asked to show 150 stays at 100 and emits
// valueChanged(100).
void Slider::showValue(int value) {
    const int before = this->value();
    setValue(value);
    // Clamped to where it stood already, QSlider reports nothing.
    if (this->value() == before && before != value) emit valueChanged(before);
}

bool Slider::event(QEvent* event) {
    // The tooltip is set from the value at the moment it is asked for, so it always shows the
    // current value.
    if (event->type() == QEvent::ToolTip) setToolTip(QString::number(value()));
    return QSlider::event(event);
}
