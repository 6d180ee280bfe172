#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

// The resource name of preview picture 1 to 116.
QString previewPictureName(int number);

// All preview pictures in order, decoded once so that the animation only swaps them.
std::vector<QPixmap> loadPreviewPictures();
