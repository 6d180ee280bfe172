/*
 * Makes a fixed 25-pixel square button that shows a 16-pixel picture and no text.
 */
#include "config/controls/picture_button.h"

namespace {

constexpr int kSide = 25;
constexpr int kPictureSide = 16;

} // namespace

QPushButton* pictureButton(const QIcon& picture, QWidget* parent) {
    auto* button = new QPushButton(picture, QString(), parent);
    button->setIconSize({kPictureSide, kPictureSide});
    button->setFixedSize(kSide, kSide);
    return button;
}
