/*
 * Shows a picture scaled into a fixed-size sunken frame and keeps the unscaled original.
 */
#include "config/controls/picture_preview.h"

PicturePreview::PicturePreview(QSize size, QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    // The frame's width is added on both sides, so the contents keep exactly the given size.
    setFixedSize(size + QSize(2 * frameWidth(), 2 * frameWidth()));
}

void PicturePreview::setPicture(const QPixmap& picture) {
    // The original is kept before scaling, so picture() returns it as it was given.
    picture_ = picture;
    if (picture.isNull())
        clear();
    else
        setPixmap(
            picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
