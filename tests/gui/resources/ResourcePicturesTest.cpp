/*
 * Exercises the Pictures loader through GoogleTest: every listed picture must load, chosen
 * pictures must have fixed sizes, and repeated accessor calls must return one shared pixmap. Two
 * tests point the loader at a temporary folder with setFolderOverride and write bitmaps there. One
 * checks that a mask file makes its paired picture's white-masked pixels transparent. The other
 * checks that a missing file yields null until it appears, after which the loaded pixmap is kept.
 */
#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gui/resources/ResourcePictures.h"

namespace {

class ResourcePicturesTest : public ::testing::Test {
protected:
    // Resetting the override after each test keeps later tests from looking in a deleted temporary
    // folder.
    void TearDown() override { Pictures::setFolderOverride(QString()); }
};

TEST_F(ResourcePicturesTest, EveryPictureIsPresentAndReadable) {
    const QStringList names = Pictures::pictureFileNames();
    // This count must change whenever pictures are added to or removed from the list.
    EXPECT_EQ(names.size(), 71);
    for (const QString &name : names) {
        QPixmap *pic = Pictures::picture(name);
        ASSERT_NE(pic, nullptr) << "missing or unreadable picture " << qPrintable(name);
        EXPECT_FALSE(pic->isNull()) << qPrintable(name);
    }
}

TEST_F(ResourcePicturesTest, SizesFitTheControlsThatShowThem) {
    struct Case {
        QPixmap *(*accessor)();
        QSize size;
    } cases[] = {
        {Pictures::_x_PicAdd::PicAdd, QSize(23, 20)},
        {Pictures::_x_PicRemoveDisabled::PicRemoveDisabled, QSize(23, 20)},
        {Pictures::_x_Help::Help, QSize(32, 32)},
        {Pictures::_x_column2_16x16::column2_16x16, QSize(16, 16)},
        {Pictures::_x_BlueLtRd::BlueLtRd, QSize(90, 16)},
        {Pictures::_x_RedltSq::RedltSq, QSize(90, 16)},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.accessor(), nullptr);
        EXPECT_EQ(c.accessor()->size(), c.size);
    }
    // Only the height of download is bounded, so its width may vary.
    EXPECT_LE(Pictures::_x_download::download()->height(), 22);
}

TEST_F(ResourcePicturesTest, EveryCallerGetsTheSamePicture) {
    QPixmap *first = Pictures::_x_popupmenuIcon::popupmenuIcon();
    ASSERT_NE(first, nullptr);
    // Masking through the first pointer and seeing the mask through the second shows both calls
    // share one object.
    first->setMask(first->createMaskFromColor(Qt::white));
    QPixmap *second = Pictures::_x_popupmenuIcon::popupmenuIcon();
    EXPECT_EQ(first, second);
    EXPECT_FALSE(second->mask().isNull());
}

TEST_F(ResourcePicturesTest, MasksAreAppliedOnceToTheirOwnPicturesOnly) {
    QTemporaryDir dir;
    Pictures::setFolderOverride(dir.path());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QImage mask(8, 8, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (int y = 0; y < 8; ++y)
        mask.setPixel(0, y, qRgb(255, 255, 255)); // the left column transparent
    for (const char *name : {"Help_down.bmp", "Help.bmp"})
        ASSERT_TRUE(picture.save(QDir(dir.path()).filePath(QString::fromLatin1(name))));
    ASSERT_TRUE(mask.save(QDir(dir.path()).filePath(QStringLiteral("Help_mask.bmp"))));

    const QImage masked = Pictures::_x_Help_down::Help_down()->toImage();
    // Column 0 is white in the mask, so it turns transparent, while pixel (4,3) lies on black and
    // stays opaque.
    EXPECT_EQ(qAlpha(masked.pixel(0, 3)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(4, 3)), 255);
    // Help holds the same pixels but must stay unmasked.
    EXPECT_TRUE(Pictures::_x_Help::Help()->mask().isNull());
    // Alone, the mask is the unaltered picture.
    EXPECT_EQ(Pictures::_x_Help_mask::Help_mask()->toImage().pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(ResourcePicturesTest, AMissingPictureIsLookedForAgain) {
    QTemporaryDir dir;
    Pictures::setFolderOverride(dir.path());
    EXPECT_EQ(Pictures::_x_background::background(), nullptr);
    QImage tile(40, 30, QImage::Format_RGB32);
    tile.fill(Qt::gray);
    ASSERT_TRUE(tile.save(QDir(dir.path()).filePath(QStringLiteral("background.bmp"))));
    QPixmap *found = Pictures::_x_background::background();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->size(), QSize(40, 30));
    QFile::remove(QDir(dir.path()).filePath(QStringLiteral("background.bmp")));
    // The file is gone, yet the same pointer returns, so a loaded picture is not read again.
    EXPECT_EQ(Pictures::_x_background::background(), found);
}

} // namespace
