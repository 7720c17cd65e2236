// Icons and thumbnails of the record: sizes, formats and fallbacks.
#include "import/FileIngest.h"
#include "import/ImportFixtures.h"
#include "import/preview/BundleImages.h"
#include "import/preview/FileType.h"

#include <QFile>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Compares the eight-byte PNG signature, so the check depends on the encoding alone and not on any
// file name.
bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray::fromHex("89504E470D0A1A0A"));
}

// The JPEG start marker FF D8 and the FF that opens the next marker; what follows differs between
// JPEG variants and is left out.
bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray::fromHex("FFD8FF"));
}

// The format is found from the bytes. Bytes that cannot be decoded give a null image of size 0x0,
// so the size checks below fail instead of crashing.
QImage decoded(const QByteArray &bytes)
{
    return QImage::fromData(bytes);
}

class Preview : public ::testing::Test
{
protected:
    QByteArray icon(const QString &path) const { return ingest.fileIconFromURL(QUrl::fromLocalFile(path)); }
    QByteArray thumbnail(const QString &path) const { return ingest.quickLookFromURL(QUrl::fromLocalFile(path)); }

    ImportFixtures fixtures;
    FileIngest ingest;
};

TEST(BundleImageFiles, FallbackImagesAreInTheBundle)
{
    // The tests below compare against two of these images. A null defaultFileIcon would differ
    // from any icon, and the icon theme test would pass without showing anything.
    for (const char *name : {"Error", "defaultFileIcon", "attachment_table_Template"})
        EXPECT_FALSE(BundleImages::named(QLatin1String(name)).isNull()) << name;
}

TEST_F(Preview, IconIsA256PixelSquarePng)
{
    // A PDF, a plain text and 64 bytes of 0x01 under an invented extension: the last one must get
    // an icon as well.
    const QStringList paths = {fixtures.textPdf(QStringLiteral("a.pdf"), {QStringLiteral("x")}),
                               fixtures.write(QStringLiteral("a.txt"), "text"),
                               fixtures.write(QStringLiteral("a.unknownkind"), QByteArray(64, '\x01'))};
    for (const QString &path : paths) {
        const QByteArray bytes = icon(path);
        ASSERT_TRUE(isPng(bytes)) << path.toStdString();
        EXPECT_EQ(decoded(bytes).size(), QSize(256, 256)) << path.toStdString();
    }
}

TEST_F(Preview, IconComesFromTheIconThemeWhenTheTypeHasOne)
{
    const QString path = fixtures.textPdf(QStringLiteral("a.pdf"), {QStringLiteral("x")});
    const QImage themed = decoded(icon(path));
    // Images of different pixel formats compare as unequal, so both sides are brought to ARGB32
    // first. Without that the same picture in two formats would pass as different.
    const QImage fallback =
        BundleImages::named(QStringLiteral("defaultFileIcon")).convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(themed.convertToFormat(QImage::Format_ARGB32), fallback);
}

TEST_F(Preview, FileTypeHasADescription)
{
    const QString path = fixtures.textPdf(QStringLiteral("a.pdf"), {QStringLiteral("x")});
    EXPECT_FALSE(FileType::description(path).isEmpty());
}

TEST_F(Preview, ImageThumbnailFitsIn256PixelsAndKeepsItsShape)
{
    // The longer side is brought to 256 and the other follows: 500 * 256 / 1000 = 128.
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = fixtures.path(QStringLiteral("wide.png"));
    ASSERT_TRUE(image.save(path));
    const QByteArray bytes = thumbnail(path);
    ASSERT_TRUE(isPng(bytes));
    EXPECT_EQ(decoded(bytes).size(), QSize(256, 128));
}

TEST_F(Preview, SmallImageIsNotEnlarged)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = fixtures.path(QStringLiteral("small.jpg"));
    ASSERT_TRUE(image.save(path));
    // Both sides are below 256 already, so the size has to come back as it was.
    EXPECT_EQ(decoded(thumbnail(path)).size(), QSize(40, 30));
}

TEST_F(Preview, PdfThumbnailIsItsFirstPage)
{
    const QString path = fixtures.textPdf(QStringLiteral("a.pdf"), {QStringLiteral("Rechnung")});
    const QByteArray bytes = thumbnail(path);
    ASSERT_TRUE(isPng(bytes));
    const QImage page = decoded(bytes);
    EXPECT_EQ(page.height(), 256);
    // The page is expected in A4 proportions, 210 by 297: 256 * 210 / 297 is 181 in whole numbers,
    // and widths from 179 to 183 pass to allow for rounding.
    EXPECT_NEAR(page.width(), 256 * 210 / 297, 2);
}

TEST_F(Preview, HeicThumbnailIsDecoded)
{
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = fixtures.heic(QStringLiteral("photo.heic"), image);
    if (path.isEmpty())
        GTEST_SKIP() << "no HEVC encoder";
    EXPECT_EQ(decoded(thumbnail(path)).size(), QSize(256, 128));
}

TEST_F(Preview, FileWithoutThumbnailGetsItsTypeIcon)
{
    const QString path = fixtures.write(QStringLiteral("notes.txt"), "some notes");
    // Compares the encoded bytes and not just the pictures, so both calls must take the same path
    // to the icon.
    EXPECT_EQ(thumbnail(path), icon(path));
}

TEST_F(Preview, VanishedFileGetsTheErrorImageAsJpeg)
{
    // The file is written and then removed, so the URL is well formed but nothing is there to
    // read.
    const QString path = fixtures.write(QStringLiteral("gone.pdf"), "%PDF-1.4");
    ASSERT_TRUE(QFile::remove(path));
    for (const QByteArray &bytes : {thumbnail(path), icon(path)}) {
        ASSERT_TRUE(isJpeg(bytes));
        const QImage image = decoded(bytes);
        // The error image keeps its own size here and is not fitted to 256 pixels as the icons
        // are.
        EXPECT_EQ(image.size(), BundleImages::named(QStringLiteral("Error")).size());
        // The transparent corners are laid on white, not black.
        EXPECT_GT(qGray(image.pixel(2, 2)), 240);
    }
}

} // namespace
