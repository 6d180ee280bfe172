/*
 * Maps picture numbers to resource names and loads every picture into a vector indexed from 0, so
 * picture n sits at index n - 1.
 */
#include "saver/preview_pictures.h"

#include "saver/preview_animation.h"

QString previewPictureName(int number) {
    return QStringLiteral(":/preview/frame_%1.jpg").arg(number);
}

std::vector<QPixmap> loadPreviewPictures() {
    std::vector<QPixmap> pictures;
    for (int number = 1; number <= PreviewAnimation::kPictureCount; ++number)
        pictures.emplace_back(previewPictureName(number));
    return pictures;
}
