#pragma once

#include <QPushButton>

// A small square button that shows only a picture.
QPushButton* pictureButton(const QIcon& picture, QWidget* parent = nullptr);
