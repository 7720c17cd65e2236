#include "app/mainview/StoredRecordRowImage.h"

#include "platform/Bundle.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "platform/archive/PlistValue.h"
#include "store/Seal.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

QImage reduced(const QImage &image)
{
    const QSize limit = DocumentRowImageCache::thumbnailSize();
    if (image.isNull() || (image.width() <= limit.width() && image.height() <= limit.height()))
        return image;
    return image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage bundleImage(const char *name)
{
    return reduced(QImage(Bundle::resourcePath(QStringLiteral("images/%1.png").arg(QLatin1String(name)))));
}

} // namespace

namespace StoredRecordRowImage {

QImage errorImage()
{
    static const QImage image = bundleImage("Error");
    return image;
}

QImage defaultFileIcon()
{
    static const QImage image = bundleImage("defaultFileIcon");
    return image;
}

RowImage load(const RowImageRequest &request)
{
    RowImage result;
    result.thumbnail = errorImage();
    const QString recordPath = request.resolvedRecordPath();
    if (recordPath.isEmpty() || !QFileInfo(recordPath).isFile())
        return result;
    const PlistValue record = KeyedUnarchiver::unarchiveObjectWithFile(recordPath);
    if (!record.isDictionary())
        return result;
    const PlistValue data = record[QStringLiteral("data")];
    const std::optional<QByteArray> bytes = data.isData() ? std::optional<QByteArray>(data.data()) : std::nullopt;
    const std::optional<QString> seal = request.seal.isEmpty() ? std::nullopt : std::optional<QString>(request.seal);
    if (!Seal::dataMatchesSeal(bytes, seal, request.integrityText))
        return result;
    result.corrupted = false;
    QImage thumbnail;
    const QString imagePath = request.resolvedImagePath();
    if (!imagePath.isEmpty()) {
        QImageReader reader(imagePath);
        reader.setAutoTransform(true);
        thumbnail = reader.read();
    }
    result.thumbnail = thumbnail.isNull() ? defaultFileIcon() : reduced(thumbnail);
    return result;
}

} // namespace StoredRecordRowImage
