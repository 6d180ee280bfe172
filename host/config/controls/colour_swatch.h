#pragma once

#include <QFrame>
#include <cstdint>

// A framed patch filled with one colour, given as the settings hold colours: red in the
// lowest byte, then green, then blue.
class ColourSwatch : public QFrame {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    std::int32_t fillColour() const { return fillColour_; }
    void setFillColour(std::int32_t colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t fillColour_ = 0;
};

// The colour value as Qt colours it.
QColor swatchColour(std::int32_t colour);
