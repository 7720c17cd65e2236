/*
 * Opens the path without blocking, checks the type of the resulting descriptor, and only then
 * hands it to the QFile, which closes it from there on. isRegular() opens nothing and looks at the
 * path alone.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

bool openRaw(QFile &file, const QByteArray &rawPath, QString *error, QIODevice::OpenMode mode)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A NUL inside the path would end the C string early, so "a\0b" would open "a".
    if (rawPath.isEmpty() || rawPath.contains('\0'))
        return fail(QStringLiteral("no file name"));
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(rawPath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    // O_NONBLOCK served only the open; it is cleared so that the caller reads from an ordinary
    // descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = file.errorString();
        ::close(fd);
        return fail(why);
    }
    return true;
}

bool open(QFile &file, const QString &path, QString *error, QIODevice::OpenMode mode)
{
    return openRaw(file, QFile::encodeName(path), error, mode);
}

bool isRegular(const QString &path)
{
    // The answer can be outdated by the time the path is opened.
    struct stat info;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace RegularFile
