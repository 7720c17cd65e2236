/*
 * Turns a document's stored record into an ordinary file that can be previewed. previewItemPath
 * finds the record through the row image request, unarchives it and writes its "data" bytes into
 * the copies folder under the name from copyFileName. A record that cannot be found or read, or a
 * failed write, gives an empty path. Documents with equal names and extensions share one copy, so
 * the latest call wins.
 */
#include "app/mainview/PreviewItemFile.h"

#include "app/mainview/DocumentRowImageCache.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "platform/archive/PlistValue.h"
#include "store/KalventoDocument.h"
#include "store/PackagePath.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace PreviewItemFile {

QString copiesFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Kalvento");
    QDir().mkpath(folder);
    return folder;
}

QString copyFileName(const QString &name, const QString &extension)
{
    // The two-argument form fills both places in one pass, so a name that contains "%2" stays as
    // it is.
    const QString fileName = QStringLiteral("%1.%2").arg(name, extension);
    // The names come from the archive's database: never a path of their own.
    return PackagePath::isPlainFileName(fileName)
               ? fileName
               : QStringLiteral("Preview.%1").arg(PackagePath::isPlainFileName(extension) ? extension : QString());
}

QString previewItemPath(const KalventoDocument &document)
{
    const std::optional<RowImageRequest> request = DocumentRowImageCache::requestForDocument(document);
    const QString recordPath = request ? request->resolvedRecordPath() : QString();
    if (recordPath.isEmpty())
        return QString();
    const PlistValue record = KeyedUnarchiver::unarchiveObjectWithFile(recordPath);
    const PlistValue data = record[QStringLiteral("data")];
    if (!data.isData())
        return QString();
    const QString path = copiesFolder() + QLatin1Char('/') + copyFileName(document.name(), document.extension());
    // The bytes go to a temporary file that replaces the target on commit, so a failed write
    // leaves an earlier copy intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray bytes = data.data();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return path;
}

} // namespace PreviewItemFile
