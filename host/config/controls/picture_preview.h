#pragma once

#include <QLabel>
#include <QPixmap>

// A framed place of a fixed size that shows a picture fitted into it, its proportions kept,
// or nothing at all.
class PicturePreview : public QLabel {
    Q_OBJECT

public:
    explicit PicturePreview(QSize size, QWidget* parent = nullptr);

    // A null picture empties the place.
    void setPicture(const QPixmap& picture);
    // As given, before it was fitted.
    const QPixmap& picture() const { return picture_; }

private:
    QPixmap picture_;
};
