/*
 * Asks stat() for the inode number; an empty path or a failed call gives a null text.
 */
#include "platform/FileNumber.h"

#include <QFile>
#include <sys/stat.h>

QString FileNumber::fileNumber(const QString &path)
{
    struct stat status
    {};
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return QString::number(quint64(status.st_ino));
}
