/*
 * Makes plain file names, tells whether a target lies in the archive's package, and writes and
 * tags the exported files. A folder export chains the steps: a cleaned name goes through
 * pathInFolder to write, and the tagging is queued last. No state is kept between calls.
 */
#include "export/ExportFile.h"

#include "platform/Dispatch.h"
#include "platform/ExtendedAttributes.h"
#include "store/FileOperations.h"
#include "store/PackagePath.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <QtDebug>

namespace {
// Symbolic links resolved as far as the path exists, so a folder reached through a link
// still counts as where it really is.
QString resolvedPath(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList missing;
    // Climbs to the nearest existing ancestor and remembers the names passed on the way. With
    // /a/link pointing to /b and nothing named "new" there, /a/link/new/x.pdf leaves missing =
    // {new, x.pdf} and gives /b/new/x.pdf.
    while (!info.exists() && !info.isRoot() && !info.fileName().isEmpty()) {
        missing.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    for (const QString &part : missing)
        resolved += QLatin1Char('/') + part;
    return QDir::cleanPath(resolved);
}
} // namespace

QString ExportFile::plainFileName(const QString &name)
{
    QString plain = name;
    // Replaced one for one: "../x" becomes ".._x", while "a/b" and "a_b" end up the same, so
    // uniqueness has to be tested on the result.
    plain.replace(QLatin1Char('/'), QLatin1Char('_'));
    plain.replace(QChar(0), QLatin1Char('_'));
    if (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String(".."))
        return QStringLiteral("_");
    return plain;
}

QString ExportFile::pathInFolder(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || !PackagePath::isPlainFileName(fileName))
        return QString();
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/') + fileName;
}

bool ExportFile::isInsidePackage(const QString &path, const QString &packagePath)
{
    if (path.isEmpty() || packagePath.isEmpty())
        return false;
    const QString target = resolvedPath(path);
    const QString package = resolvedPath(packagePath);
    // The added slash keeps neighbours out: /a/Log.pkg2 starts with /a/Log.pkg but does not lie in
    // it.
    return target == package || target.startsWith(package + QLatin1Char('/'));
}

bool ExportFile::write(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    if (info.fileName().isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name: \"%1\"").arg(path);
        return false;
    }
    // Short, so that it fits wherever the final name fits; hidden, so that a leftover of a
    // crash does not pass for a copy.
    const QString temporary =
        info.absolutePath() + QStringLiteral("/.kalvento-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!FileOperations::writeFile(temporary, bytes, error)) {
        FileOperations::removeRecursively(temporary, nullptr);
        return false;
    }
    // Both names are in one folder, so the rename does not have to move data between file systems.
    // The clean-up passes no error target, so `error` keeps the cause of the failure.
    if (!FileOperations::rename(temporary, info.absoluteFilePath(), error)) {
        FileOperations::removeRecursively(temporary, nullptr);
        return false;
    }
    return true;
}

void ExportFile::setFinderTags(const QString &path, const QStringList &tags)
{
    QString error;
    if (ExtendedAttributes::setFinderTags(path, tags, &error))
        return;
    if (!error.isEmpty())
        qWarning().noquote() << QStringLiteral("NSURLTagNamesKey.Error: %1").arg(error);
    qWarning().noquote() << QStringLiteral("ERRORwritingTags!");
}

void ExportFile::setFinderTagsLater(const QString &path, const QStringList &tags)
{
    // The lambda holds copies, since it runs after the caller has returned.
    dispatchAfter(taggingDelay, [path, tags] { setFinderTags(path, tags); });
}

void ExportFile::setFinderTagsAndCommentLater(const QString &path, const QStringList &tags, const QString &comment)
{
    dispatchAfter(taggingDelay, [path, tags, comment] {
        // The comment is still tried when the tags failed.
        setFinderTags(path, tags);
        QString error;
        const int result = ExtendedAttributes::setFinderComment(path, comment, &error) ? 0 : -1;
        qInfo().noquote() << QStringLiteral("setxattr:%1").arg(result);
        if (result != 0)
            qWarning().noquote() << error;
    });
}
