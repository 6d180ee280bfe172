#pragma once

#include "config/configuration_page.h"

#include <QPixmap>
#include <array>

class ColourSwatch;
class PicturePreview;
class QCheckBox;
class QLineEdit;

// The spinning cube: whether it shows, the picture and mask colour of each of its six faces,
// its spin and its fading.
class CubePage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit CubePage(PageContext& context);

private:
    static constexpr int kFaceCount = 6;

    struct Face {
        QLineEdit* file;
        QCheckBox* mask;
        ColourSwatch* maskColour;
        PicturePreview* preview;
    };

    QWidget* facePage(int face);
    void showFacePictures();
    void cmdCubeImageFile_Click(int face);

    QPixmap logo_;
    std::array<Face, kFaceCount + 1> faces_{}; // by face number; element 0 is not a face
};
