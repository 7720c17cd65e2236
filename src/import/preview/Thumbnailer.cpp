#include "import/preview/Thumbnailer.h"

#include "import/extract/ImageLoader.h"
#include "import/extract/PdfWorker.h"

#include <QMimeDatabase>

QImage Thumbnailer::thumbnail(const QString &path, int maxSide, const ConverterOptions &converters)
{
    if (maxSide <= 0)
        return QImage();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("application/pdf")))
        return PdfWorker::thumbnail(path, maxSide, converters);
    // SVG images may pull in other local files when drawn; they get their type icon.
    if (type.name().startsWith(u"image/") && !type.inherits(QStringLiteral("image/svg+xml")))
        return ImageLoader::loadFitting(path, maxSide);
    // HEIF files that the MIME database does not know by content.
    if (ImageLoader::isHeif(path))
        return ImageLoader::loadFitting(path, maxSide);
    return QImage();
}
