/*
 * Draws one colour, unpacked from the settings' form, inside a plain box frame.
 */
#include "config/controls/colour_swatch.h"

#include <QPainter>

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

void ColourSwatch::setFillColour(std::int32_t colour) {
    fillColour_ = colour;
    // Asks for a repaint so that the new colour shows.
    update();
}

QSize ColourSwatch::sizeHint() const { return {40, 20}; }

void ColourSwatch::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(contentsRect(), swatchColour(fillColour_));
    painter.end();
    // The fill covers only contentsRect, which excludes the frame, so the frame drawn by the base
    // class stays visible around it.
    QFrame::paintEvent(event);
}

QColor swatchColour(std::int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
