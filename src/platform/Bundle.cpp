/*
 * Finds the resource folder from the environment or from where the executable lies.
 */
#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString Bundle::path()
{
    const QString overridden = qEnvironmentVariable("KALVENTO_BUNDLE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    const QString binDir = QCoreApplication::applicationDirPath();
    // With the program in /opt/app/bin this gives /opt/app/share/kalvento.
    return QDir::cleanPath(binDir + QStringLiteral("/../share/kalvento"));
}

QString Bundle::resourcePath(const QString &relativePath)
{
    return path() + QLatin1Char('/') + relativePath;
}
