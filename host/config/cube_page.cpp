/*
 * Builds the cube settings page: a general frame and six tabbed face pages on the left, and spin,
 * fade and miscellaneous frames on the right. Each control is then tied to a key of the Cube
 * section through binding_. Each face page keeps its file box, mask box, colour swatch and preview
 * in faces_, indexed by face number, and the bindings, the picture step and the button handlers
 * all reach them by that number. showFacePictures makes the previews follow the stored file texts,
 * and cmdCubeImageFile_Click puts a chosen file into the box, the preview and the stored text
 * together.
 */
#include "config/cube_page.h"

#include "config/configuration_services.h"
#include "config/controls/colour_swatch.h"
#include "config/controls/picture_button.h"
#include "config/controls/picture_preview.h"
#include "config/controls/slider.h"
#include "config/dialog_pictures.h"
#include "config/dialog_texts.h"
#include "config/page_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

using settings::Section;

namespace {

// Side of each face preview in pixels, the same side as the built-in logo picture.
constexpr int kPreviewSide = 96;
// The change chance runs from 0 to 20000, with a small step of 100 and a large step of 400, so one
// large step is four small ones.
constexpr int kChanceMaximum = 20000;
constexpr int kChanceSmallStep = 100;
constexpr int kChanceLargeStep = 400;
// Each spin speed slider runs from 0 to 50 with the Slider's default steps of 1 and 10.
constexpr int kSpinMaximum = 50;
// Fade frequency runs from 0 to 40000 with a small step of 1 and a large step of 100, so crossing
// the whole range takes 400 large steps.
constexpr int kFadeMaximum = 40000;
constexpr int kFadeLargeStep = 100;

// Joins a key stem and a face number, e.g. ("ImageFile", 3) gives "ImageFile3"; the stored keys
// and the object names of the face controls are both built this way.
std::string numbered(const char* name, int face) { return name + std::to_string(face); }

QString faceName(const char* name, int face) {
    return QString::fromStdString(numbered(name, face));
}

// The mask colour's keys carry the component letter before the face number.
std::string maskKey(char component, int face) {
    // E.g. ('G', 2) gives "ImageMaskColourG2", so each face has three keys, one per colour
    // component.
    return "ImageMaskColour" + std::string(1, component) + std::to_string(face);
}

bool isFile(const std::string& text) {
    // An empty text is refused before the file system is asked. The error_code overload makes a
    // missing path, a folder or an unreachable location yield false instead of throwing.
    std::error_code ignored;
    return !text.empty() && std::filesystem::is_regular_file(text, ignored);
}

} // namespace

// logo_ is drawn once here and reused each time the previews are refreshed.
CubePage::CubePage(PageContext& context) : ConfigurationPage(context), logo_(cubeLogoPicture()) {
    auto* chkCube_Enable = named(new QCheckBox("Show cube"), "chkCube_Enable");
    auto* chkCube_ImageUseOneForAll =
        named(new QCheckBox("Use face 1 image on all faces!"), "chkCube_ImageUseOneForAll");
    auto* chkCube_ShowInImageFiles =
        named(new QCheckBox("Show cube in wallpaper / screen shot image files"),
              "chkCube_ShowInImageFiles");

    // facePage fills faces_[face] as each tab is made, so entries 1 to 6 are all set before the
    // bindings below use them.
    auto* sstCube_Images = named(new QTabWidget, "sstCube_Images");
    for (int face = 1; face <= kFaceCount; ++face)
        sstCube_Images->addTab(facePage(face), QString("Face %1").arg(face));

    auto* slrCube_SpinChangeChance =
        named(new Slider(0, kChanceMaximum, kChanceSmallStep, kChanceLargeStep),
              "slrCube_SpinChangeChance");
    auto* slrCube_SpinMaxXSpeed = named(new Slider(0, kSpinMaximum), "slrCube_SpinMaxXSpeed");
    auto* slrCube_SpinMaxYSpeed = named(new Slider(0, kSpinMaximum), "slrCube_SpinMaxYSpeed");
    auto* slrCube_SpinMaxZSpeed = named(new Slider(0, kSpinMaximum), "slrCube_SpinMaxZSpeed");
    auto* slrCube_FadeFrequency =
        named(new Slider(0, kFadeMaximum, 1, kFadeLargeStep), "slrCube_FadeFrequency");

    auto* general = frame("frmCube_General", "General");
    (new QVBoxLayout(general))->addWidget(chkCube_Enable);

    auto* faces = frame("frmCube_Image", "Faces");
    auto* facesLayout = new QVBoxLayout(faces);
    facesLayout->addWidget(chkCube_ImageUseOneForAll);
    facesLayout->addWidget(sstCube_Images);

    auto* spin = frame("frmCube_Spin", "Spin");
    auto* spinGrid = new QGridLayout(spin);
    // Column 1 holds the sliders; stretching it alone lets them take the width the labels leave.
    spinGrid->setColumnStretch(1, 1);
    int row = 0;
    // Each pair puts a caption label in column 0 and its slider in column 1 of the next row, rows
    // 0 to 3.
    for (const auto& [text, slider] : {std::pair{"Change chance", slrCube_SpinChangeChance},
                                       {"Maximum X axis spin speed", slrCube_SpinMaxXSpeed},
                                       {"Maximum Y axis spin speed", slrCube_SpinMaxYSpeed},
                                       {"Maximum Z axis spin speed", slrCube_SpinMaxZSpeed}}) {
        spinGrid->addWidget(label(text, slider), row, 0);
        spinGrid->addWidget(slider, row++, 1);
    }

    // The fade frame's caption is a check box, bound below to FadeEnable, instead of plain text.
    auto* fade = frame("frmCube_Fade", " Fade", CaptionBox::CheckBox);
    auto* fadeRow = new QHBoxLayout(fade);
    fadeRow->addWidget(label("Fade frequency", slrCube_FadeFrequency));
    fadeRow->addWidget(slrCube_FadeFrequency, 1);

    auto* misc = frame("frmCube_Misc", "Miscellaneous");
    (new QVBoxLayout(misc))->addWidget(chkCube_ShowInImageFiles);

    // Both columns end in a stretch so their frames stay at the top, and each column gets stretch
    // 1 so the page splits evenly in width.
    auto* left = new QVBoxLayout;
    left->addWidget(general);
    left->addWidget(faces);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(spin);
    right->addWidget(fade);
    right->addWidget(misc);
    right->addStretch();
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    binding_.checkBox(chkCube_Enable, Section::Cube, "Enable");
    for (int face = 1; face <= kFaceCount; ++face)
        binding_.textBox(faces_[face].file, Section::Cube, numbered("ImageFile", face));
    // The picture step reads the ImageFile texts back through binding_.text, so it is placed after
    // the six text bindings it reads.
    binding_.step([this] { showFacePictures(); });
    for (int face = 1; face <= kFaceCount; ++face)
        binding_.checkBox(faces_[face].mask, Section::Cube, numbered("EnableImageMask", face));
    // Each swatch is tied to three keys, the red, green and blue components of that face's mask
    // colour.
    for (int face = 1; face <= kFaceCount; ++face)
        binding_.colourSwatch(faces_[face].maskColour, Section::Cube, maskKey('R', face),
                              maskKey('G', face), maskKey('B', face));
    binding_.slider(slrCube_SpinChangeChance, Section::Cube, "SpinChangeChance");
    binding_.slider(slrCube_SpinMaxXSpeed, Section::Cube, "SpinMaxXSpeed");
    binding_.slider(slrCube_SpinMaxYSpeed, Section::Cube, "SpinMaxYSpeed");
    binding_.slider(slrCube_SpinMaxZSpeed, Section::Cube, "SpinMaxZSpeed");
    binding_.captionBox(fade, Section::Cube, "FadeEnable");
    binding_.slider(slrCube_FadeFrequency, Section::Cube, "FadeFrequency");
    binding_.checkBox(chkCube_ShowInImageFiles, Section::Cube, "ShowInImageFiles");
    binding_.checkBox(chkCube_ImageUseOneForAll, Section::Cube, "ImageUseOneForAll");
}

// Builds one tab: a read-only file box with a folder button, the mask check box, the mask colour
// swatch with a colour button, and a preview in a third column spanning all four rows. Object
// names carry the face number, e.g. face 4's file box is "txtCube_ImageFile4".
QWidget* CubePage::facePage(int face) {
    Face& made = faces_[face];
    made.file = new QLineEdit;
    made.file->setObjectName(faceName("txtCube_ImageFile", face));
    // Read-only, so the text changes only through the folder button or the stored setting, not by
    // typing.
    made.file->setReadOnly(true);
    made.maskColour = new ColourSwatch;
    made.maskColour->setObjectName(faceName("shpCube_ImageMaskColour", face));
    made.preview = new PicturePreview({kPreviewSide, kPreviewSide});
    made.preview->setObjectName(faceName("imgCube_ImagePreview", face));
    auto* fileButton = pictureButton(folderPicture());
    fileButton->setObjectName(faceName("cmdCubeImageFile", face));
    auto* colourButton = pictureButton(colourPicture());
    colourButton->setObjectName(faceName("cmdCube_SetImageMaskColour", face));
    made.mask = new QCheckBox("Use image mask");
    made.mask->setObjectName(faceName("chkCube_EnableImageMask", face));

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(label("Image file", made.file), 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(made.file, 1);
    fileRow->addWidget(fileButton);
    grid->addLayout(fileRow, 0, 1);
    // The mask check box spans both columns of row 1.
    grid->addWidget(made.mask, 1, 0, 1, 2);
    grid->addWidget(label("Colour", colourButton), 2, 0);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(made.maskColour);
    colourRow->addWidget(colourButton);
    colourRow->addStretch();
    grid->addLayout(colourRow, 2, 1);
    grid->setColumnStretch(1, 1);
    // Row 3 is empty and takes the spare height, keeping rows 0 to 2 at the top.
    grid->setRowStretch(3, 1);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(label("preview", made.preview));
    previewColumn->addWidget(made.preview);
    previewColumn->addStretch();
    // The preview column starts at row 0 and spans four rows of column 2.
    grid->addLayout(previewColumn, 0, 2, 4, 1);

    // Each lambda captures its own face number, so the six tabs share the handlers and each call
    // knows which face raised it.
    connect(fileButton, &QPushButton::clicked, this,
            [this, face] { cmdCubeImageFile_Click(face); });
    connect(colourButton, &QPushButton::clicked, this, [this, face] {
        // The colour button passes the same three component keys that the swatch is bound to.
        chooseColour(faces_[face].maskColour, Section::Cube, maskKey('R', face).c_str(),
                     maskKey('G', face).c_str(), maskKey('B', face).c_str());
    });
    return page;
}

// The logo goes onto every face when face 1 names it; then every face whose text names a
// file shows that file. Other faces keep what they showed.
void CubePage::showFacePictures() {
    // Only face 1's text is compared with the marker. When it matches, all six previews get the
    // logo first, and the loop below may then replace any of them.
    if (binding_.text(Section::Cube, "ImageFile1") == settings::kLogoMarker)
        for (int face = 1; face <= kFaceCount; ++face) faces_[face].preview->setPicture(logo_);
    for (int face = 1; face <= kFaceCount; ++face) {
        const std::string key = numbered("ImageFile", face);
        // file refers to the stored text itself rather than a copy.
        const std::string& file = binding_.text(Section::Cube, key);
        // A text that names no existing regular file leaves that face's preview as it was.
        if (!isFile(file)) continue;
        QPixmap picture;
        // A file that exists but does not load as a picture ends the refresh with SettingNotShown,
        // carrying the setting's name and its text. Faces after it keep their old previews.
        if (!picture.load(QString::fromStdString(file)))
            throw SettingNotShown(settingName(Section::Cube, key), file);
        faces_[face].preview->setPicture(picture);
    }
}

// A file that cannot be loaded as a picture changes nothing: the face keeps its file, its
// text and its preview.
void CubePage::cmdCubeImageFile_Click(int face) {
    // The chooser opens over the dialog with the png, bmp and jpg filter.
    const std::string file =
        context_.services.chooseFile(context_.dialog, texts::kImageFilesFilter);
    // An empty name, as when nothing is chosen, changes nothing.
    if (file.empty()) return;
    QPixmap picture;
    if (!picture.load(QString::fromStdString(file))) return;
    // The box, the preview and the stored setting are set together so the three agree; the stored
    // text is written through the reference that binding_.text returns.
    faces_[face].file->setText(QString::fromStdString(file));
    faces_[face].preview->setPicture(picture);
    binding_.text(Section::Cube, numbered("ImageFile", face)) = file;
}
