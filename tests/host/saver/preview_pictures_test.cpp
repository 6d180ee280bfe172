/*
 * Loads the preview frames and checks their count, size, distinctness and the numbering of their
 * resource names.
 */
#include "saver/preview_pictures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Failure messages count pictures from 1, matching previewPictureName.
TEST(PreviewPictures, AreOneHundredSixteenFramesOf160By128) {
    const std::vector<QPixmap> pictures = loadPreviewPictures();
    ASSERT_EQ(pictures.size(), 116u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_FALSE(pictures[i].isNull()) << "picture " << i + 1;
        EXPECT_EQ(pictures[i].size(), QSize(160, 128)) << "picture " << i + 1;
    }
}

TEST(PreviewPictures, EachDiffersFromTheOneBefore) {
    const std::vector<QPixmap> pictures = loadPreviewPictures();
    for (std::size_t i = 1; i < pictures.size(); ++i)
        EXPECT_NE(pictures[i].toImage(), pictures[i - 1].toImage()) << "picture " << i + 1;
}

// Names load only for 1 to 116. 0 and 117 name nothing, so the numbering has no offset.
TEST(PreviewPictures, NumberedFromOneTo116) {
    EXPECT_TRUE(QPixmap(previewPictureName(0)).isNull());
    EXPECT_FALSE(QPixmap(previewPictureName(1)).isNull());
    EXPECT_FALSE(QPixmap(previewPictureName(116)).isNull());
    EXPECT_TRUE(QPixmap(previewPictureName(117)).isNull());
}

} // namespace
