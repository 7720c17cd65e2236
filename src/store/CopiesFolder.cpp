#include "store/CopiesFolder.h"

#include "store/PackagePath.h"

#include <QDir>
#include <QStandardPaths>

QString CopiesFolder::applicationSupportDirectory()
{
    // The generic caches folder, not the per-application one Qt would nest under the
    // organisation's name.
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = caches + QStringLiteral("/Kalvento");
    QDir().mkpath(folder);
    return folder;
}

QString CopiesFolder::copyName(const QString &name, const QString &extension)
{
    return name + QLatin1Char('.') + extension;
}

QString CopiesFolder::copyPath(const QString &name, const QString &extension)
{
    // The name comes from the archive's database: one that is not a plain file name could
    // place the copy elsewhere.
    const QString fileName = copyName(name, extension);
    if (!PackagePath::isPlainFileName(fileName))
        return QString();
    return applicationSupportDirectory() + QLatin1Char('/') + fileName;
}
