#pragma once

#include <QSlider>

// A horizontal slider with a range and small and large steps. Its tooltip shows the value it
// stands at whenever the tooltip is asked for.
class Slider : public QSlider {
    Q_OBJECT

public:
    Slider(int minimum, int maximum, int smallStep = 1, int largeStep = 10,
           QWidget* parent = nullptr);

    // Stands at the value, or at the nearest end of the range for a value outside it. A value
    // it cannot stand at is reported as a change to the value it shows, even where it stood
    // there already, so that whoever stores its value stores what it shows.
    void showValue(int value);

protected:
    bool event(QEvent* event) override;
};
