/*
 * Loads an image at full size or shrunk to fit a square, choosing the decoder by the file's
 * content rather than its extension. Both public loaders go through read(), where a side limit of
 * 0 means no scaling. Qt's readers may shrink while decoding; HEIF images are decoded in full and
 * scaled afterwards.
 */
#include "import/extract/ImageLoader.h"

#include "import/extract/HeifImageReader.h"

#include <QFile>
#include <QImageReader>
#include <libheif/heif.h>

namespace {

QSize fittingSize(const QSize &size, int maxSide)
{
    if (size.width() <= maxSide && size.height() <= maxSide)
        return size;
    // Integer scaling can round the short side to nothing: 4000 x 10 fitted to 256 gives 256 x 0,
    // which expandedTo() raises to 256 x 1.
    return size.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage readWithQt(const QString &path, int maxSide, qint64 maxPixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A format that cannot tell its size before decoding is refused here too. The size is the one
    // before rotation; that does not matter for fitting, as both sides have the same limit.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels)
        return QImage();
    if (maxSide > 0) {
        // Readers that can decode at a smaller size (JPEG) do so; the others are scaled below.
        if (reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(fittingSize(size, maxSide));
    }
    QImage image = reader.read();
    if (image.isNull() || maxSide <= 0)
        return image;
    // Measured again after reading, since the reader may have scaled already and rotation may have
    // swapped the sides.
    const QSize target = fittingSize(image.size(), maxSide);
    if (target == image.size())
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage read(const QString &path, int maxSide, qint64 maxPixels)
{
    if (ImageLoader::isHeif(path)) {
        QImage image = HeifImageReader::read(path, maxPixels);
        if (image.isNull() || maxSide <= 0)
            return image;
        const QSize target = fittingSize(image.size(), maxSide);
        return target == image.size() ? image : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return readWithQt(path, maxSide, maxPixels);
}

} // namespace

QImage ImageLoader::load(const QString &path, qint64 maxPixels)
{
    return read(path, 0, maxPixels);
}

QImage ImageLoader::loadFitting(const QString &path, int maxSide, qint64 maxPixels)
{
    // read() would take a side of 0 or less as a request for the full size.
    if (maxSide <= 0)
        return QImage();
    return read(path, maxSide, maxPixels);
}

bool ImageLoader::isHeif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file type stands at the start of the file; a shorter file is judged by the bytes it has.
    const QByteArray head = file.read(64);
    return heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size())) ==
           heif_filetype_yes_supported;
}
