/*
 * Loads the picture for one list row and decides whether its record is intact. The seal test comes
 * first: a record that fails it gets the error image and its thumbnail is never opened.
 */
#include "app/mainview/StoredRecordRowImage.h"

#include "platform/RegularFile.h"
#include "store/KalventoDocumentRecord.h"
#include "store/StoredFileRecord.h"

#include <QFile>
#include <QImageReader>

namespace {

QImage reduced(const QImage &image)
{
    const QSize limit = DocumentRowImageCache::thumbnailSize();
    // Small images stay as they are, so nothing is ever enlarged.
    if (image.isNull() || (image.width() <= limit.width() && image.height() <= limit.height()))
        return image;
    return image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

namespace StoredRecordRowImage {

QImage errorImage()
{
    // Built on the first call and then shared; C++ makes this initialisation safe when several
    // workers arrive together.
    static const QImage image = reduced(KalventoDocumentRecord::errorImage());
    return image;
}

QImage defaultFileIcon()
{
    static const QImage image = reduced(KalventoDocumentRecord::defaultFileIcon());
    return image;
}

RowImage load(const RowImageRequest &request)
{
    RowImage result;
    result.thumbnail = errorImage();
    const QString recordPath = request.resolvedRecordPath();
    // An empty path is passed to the test as no path at all.
    const std::optional<QString> path = recordPath.isEmpty() ? std::nullopt : std::optional<QString>(recordPath);
    if (StoredFileRecord::test(path, request.seal, request.integrityText) != StoredFileRecord::State::Valid)
        return result;
    result.corrupted = false;
    QImage thumbnail;
    const QString imagePath = request.resolvedImagePath();
    // A FIFO in place of the thumbnail would hold this worker, and the window's close, for ever.
    if (QFile file; !imagePath.isEmpty() && RegularFile::open(file, imagePath)) {
        QImageReader reader(&file);
        // Applies the orientation stored in the image, so the reduction below measures the picture
        // as it is seen.
        reader.setAutoTransform(true);
        thumbnail = reader.read();
    }
    // An unreadable thumbnail does not make the record corrupted; the row just shows the plain
    // file icon.
    result.thumbnail = thumbnail.isNull() ? defaultFileIcon() : reduced(thumbnail);
    return result;
}

} // namespace StoredRecordRowImage
