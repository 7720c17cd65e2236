#include "store/PackagePath.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

namespace {
bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}
} // namespace

bool PackagePath::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

std::optional<QString> PackagePath::resolve(const QString &packageRoot, const QString &relativePath)
{
    if (packageRoot.isEmpty() || relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('/')) ||
        relativePath.contains(QChar(0)))
        return std::nullopt;
    const QString root = QFileInfo(packageRoot).canonicalFilePath();
    if (root.isEmpty())
        return std::nullopt;

    QStringList components;
    for (const QString &part : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            components.append(part);
    }
    if (components.isEmpty())
        return std::nullopt;

    // Walk the existing part of the path without trusting it: every symbolic link on the way
    // must resolve to a place inside the package.
    QString current = root;
    for (qsizetype i = 0; i < components.size(); ++i) {
        QString next = current + QLatin1Char('/') + components[i];
        struct stat info;
        if (::lstat(QFile::encodeName(next).constData(), &info) != 0) {
            // A copy through some file systems stores names decomposed (or composed): the
            // same name in the other normalisation form is the same entry.
            for (const auto form : {QString::NormalizationForm_D, QString::NormalizationForm_C}) {
                const QString other = current + QLatin1Char('/') + components[i].normalized(form);
                if (other != next && ::lstat(QFile::encodeName(other).constData(), &info) == 0) {
                    next = other;
                    break;
                }
            }
        }
        if (::lstat(QFile::encodeName(next).constData(), &info) != 0) {
            // The rest does not exist yet; nothing below can be a link.
            QString rest = next;
            for (qsizetype j = i + 1; j < components.size(); ++j)
                rest += QLatin1Char('/') + components[j];
            return rest;
        }
        if (S_ISLNK(info.st_mode)) {
            const QString target = QFileInfo(next).canonicalFilePath();
            if (target.isEmpty() || !isInside(target, root))
                return std::nullopt;
            current = target;
        } else {
            current = next;
        }
    }
    return current;
}
