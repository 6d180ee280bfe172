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

bool Slider::showValue(int value) {
    if (value < minimum() || value > maximum())
        return false;
    setValue(value);
    return true;
}

bool Slider::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        setToolTip(QString::number(value()));
    return QSlider::event(event);
}
