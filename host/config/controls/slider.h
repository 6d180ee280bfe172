#pragma once

#include <QSlider>

// A horizontal slider with a range and small and large steps. Its tooltip shows the value it
// stands at whenever the tooltip is asked for.
class Slider : public QSlider {
    Q_OBJECT

  public:
    Slider(int minimum, int maximum, int smallStep = 1, int largeStep = 10,
           QWidget* parent = nullptr);

    // False, leaving the slider as it was, for a value outside the range: QSlider would move
    // to the nearest end and report that as a change.
    bool showValue(int value);

  protected:
    bool event(QEvent* event) override;
};
