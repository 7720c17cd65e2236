/*
 * Wraps the system calls that create, copy, rename, flush and remove files so that each reports
 * failure as false plus a localized reason. Mutating and flushing calls first pass through `step`,
 * which numbers them and can refuse one for a test; the queries `exists` and `isDirectory` do not.
 * The counters and switches are process-wide, so a test has to reset what it sets. Nothing is
 * cleaned up after a failed write or copy: the caller removes the partial file.
 */
#include "store/FileOperations.h"

#include "localisation/QXLocalizationDictionary.h"

#include <QFile>
#include <QList>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic<int> g_count{0};
// Zero switches this and `g_stopAfter` off; setting either one clears the other and restarts the
// count.
std::atomic<int> g_failAt{0};
std::atomic<int> g_stopAfter{0};
std::atomic<bool> g_atomicExchange{true};
std::function<void(const QString &)> g_trace;

void trace(const QString &event)
{
    if (g_trace)
        g_trace(event);
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The reason shows in the save-error alert, so it is in the interface language: `what` is a key.
bool fail(QString *error, const QString &what, const QString &path, int code = errno)
{
    // `code` defaults to errno as it stands at the call, so a caller that does other work after
    // the failing call must save errno first and pass it. The three texts are filled in together,
    // so a path containing `%1` is not taken for a placeholder.
    if (error)
        *error = localizedString(QStringLiteral("FILE_OPERATION_ERROR"))
                     .arg(localizedString(what), path, QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

// A single write may take fewer bytes than offered, so the loop advances by what was really
// written. Calls are capped at 1 GiB; a 3 GiB buffer needs at least three.
bool writeAll(int fd, const char *bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size_t(std::min<qint64>(size, 1 << 30)));
        if (written < 0) {
            // Interrupted before anything was written: the same bytes are offered again.
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

// Closes the descriptor on every early return. Copying one would close the same number twice, so
// instances stay local.
struct FileDescriptor
{
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        // Gives up ownership, so that the caller can check the result of close and the destructor
        // does not close again.
        const int result = fd;
        fd = -1;
        return result;
    }
};
} // namespace

void FileOperations::failAtOperation(int n)
{
    // One failure only: later operations succeed, so a caller's rollback can be seen at work.
    g_count = 0;
    g_stopAfter = 0;
    g_failAt = n;
}

void FileOperations::stopAfterOperation(int n)
{
    g_count = 0;
    g_failAt = 0;
    g_stopAfter = n;
}

void FileOperations::setTrace(std::function<void(const QString &event)> trace)
{
    g_trace = std::move(trace);
}

void FileOperations::setAtomicExchangeAvailable(bool available)
{
    g_atomicExchange = available;
}

QString FileOperations::exchangeAsideName(const QString &path)
{
    return path + QStringLiteral(".kvtswap");
}

int FileOperations::operationCount()
{
    return g_count;
}

void FileOperations::resetOperationCount()
{
    g_count = 0;
}

bool FileOperations::step(QString *error)
{
    // With `failAtOperation(3)` operations 1 and 2 run, 3 fails and 4 runs again; with
    // `stopAfterOperation(3)` operations 1 to 3 run and everything from 4 on fails.
    const int count = ++g_count;
    if ((g_failAt > 0 && count == g_failAt) || (g_stopAfter > 0 && count > g_stopAfter)) {
        if (error)
            *error = QStringLiteral("Simulated failure of file operation %1").arg(count);
        // Set last, since building the text might change errno, and callers go on to read it in
        // `fail`.
        errno = EIO;
        return false;
    }
    return true;
}

bool FileOperations::exists(const QString &path)
{
    struct stat info;
    return ::lstat(native(path).constData(), &info) == 0;
}

bool FileOperations::isDirectory(const QString &path)
{
    struct stat info;
    // Because of lstat, a link to a folder is not a directory here, and any error also answers
    // false.
    return ::lstat(native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileOperations::makeDirectory(const QString &path, QString *error)
{
    if (!step(error))
        return false;
    if (::mkdir(native(path).constData(), 0777) != 0)
        return fail(error, QStringLiteral("Cannot create folder"), path);
    return true;
}

bool FileOperations::writeFile(const QString &path, const QByteArray &contents, QString *error, Flush flush)
{
    // Counts as four operations (create, write, flush, close), or three with `Flush::Later`, so
    // that a test can interrupt between them.
    if (!step(error))
        return false;
    FileDescriptor file;
    // O_EXCL refuses an existing entry, even a dangling link, so nothing already there is
    // overwritten.
    file.fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (file.fd < 0)
        return fail(error, QStringLiteral("Cannot create file"), path);
    if (!step(error) || !writeAll(file.fd, contents.constData(), contents.size()))
        return fail(error, QStringLiteral("Cannot write file"), path);
    if (flush == Flush::Now && (!step(error) || ::fsync(file.fd) != 0))
        return fail(error, QStringLiteral("Cannot flush file"), path);
    if (flush == Flush::Now)
        trace(QStringLiteral("flushed ") + path);
    // Close can still report a failed write, so its result counts. If `step` refuses, `release` is
    // not reached and the destructor closes the file.
    if (!step(error) || ::close(file.release()) != 0)
        return fail(error, QStringLiteral("Cannot close file"), path);
    return true;
}

bool FileOperations::copyFile(const QString &source, const QString &path, QString *error, Flush flush)
{
    if (!step(error))
        return false;
    FileDescriptor in;
    in.fd = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in.fd < 0)
        return fail(error, QStringLiteral("Cannot open file"), source);
    struct stat info;
    // EINVAL is given explicitly: when fstat succeeds on something other than a regular file,
    // errno says nothing about it.
    if (::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return fail(error, QStringLiteral("Not a regular file"), source, EINVAL);
    FileDescriptor out;
    if (!step(error))
        return false;
    out.fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (out.fd < 0)
        return fail(error, QStringLiteral("Cannot create file"), path);
    if (!step(error))
        return fail(error, QStringLiteral("Cannot copy file"), path);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        // `got` may be less than the buffer, so only that many bytes are passed on; zero means the
        // end of the file.
        const ssize_t got = ::read(in.fd, buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, QStringLiteral("Cannot read file"), source);
        }
        if (got == 0)
            break;
        if (!writeAll(out.fd, buffer.constData(), got))
            return fail(error, QStringLiteral("Cannot write file"), path);
    }
    if (flush == Flush::Now && (!step(error) || ::fsync(out.fd) != 0))
        return fail(error, QStringLiteral("Cannot flush file"), path);
    if (flush == Flush::Now)
        trace(QStringLiteral("flushed ") + path);
    if (!step(error) || ::close(out.release()) != 0)
        return fail(error, QStringLiteral("Cannot close file"), path);
    return true;
}

bool FileOperations::makeSymbolicLink(const QString &destination, const QString &path, QString *error)
{
    if (!step(error))
        return false;
    // The destination is stored as given; it need not exist.
    if (::symlink(native(destination).constData(), native(path).constData()) != 0)
        return fail(error, QStringLiteral("Cannot create link"), path);
    return true;
}

bool FileOperations::rename(const QString &from, const QString &to, QString *error)
{
    if (!step(error))
        return false;
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return fail(error, QStringLiteral("Cannot rename"), from);
    trace(QStringLiteral("renamed ") + from + QStringLiteral(" to ") + to);
    return true;
}

bool FileOperations::exchange(const QString &a, const QString &b, QString *error)
{
    if (!step(error))
        return false;
    if (g_atomicExchange) {
        // Both entries must exist for this call to succeed.
        if (::renameat2(AT_FDCWD, native(a).constData(), AT_FDCWD, native(b).constData(), RENAME_EXCHANGE) == 0)
            return true;
        // These three codes mean that the exchange is not supported and lead to the fallback; any
        // other is a real failure and ends here.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return fail(error, QStringLiteral("Cannot exchange"), a);
    }
    // No atomic exchange on this file system: three renames, putting `b` back on failure. A
    // crash between them leaves `b`'s old version under its aside name, which
    // PackageWriter::recoverInterruptedSave() puts back when the archive is next opened.
    const QString aside = exchangeAsideName(b);
    // Renaming onto the aside name would replace the old version kept there, so an existing one
    // stops the exchange.
    if (exists(aside))
        return fail(error, QStringLiteral("Leftover of an interrupted save"), aside, EEXIST);
    const auto counted = [](const QString &from, const QString &to, QString *stepError) {
        return step(stepError) && ::rename(native(from).constData(), native(to).constData()) == 0;
    };
    // With new in `a` and old in `b`: old goes aside, new moves to `b`, then old moves to `a`. At
    // each moment both versions exist under some name.
    if (!counted(b, aside, error))
        return fail(error, QStringLiteral("Cannot rename"), b);
    if (!counted(a, b, error)) {
        // Saved before the undo, whose own calls may change errno; the undo gets no error pointer,
        // so the first reason is the one reported.
        const int code = errno;
        counted(aside, b, nullptr);
        return fail(error, QStringLiteral("Cannot rename"), a, code);
    }
    if (!counted(aside, a, error)) {
        // `b` has to be emptied back into `a` first: if that fails, moving the old version to `b`
        // would overwrite the new one.
        const int code = errno;
        // Undone, so that `a` and `b` are as they were.
        if (counted(b, a, nullptr))
            counted(aside, b, nullptr);
        return fail(error, QStringLiteral("Cannot rename"), aside, code);
    }
    return true;
}

bool FileOperations::syncDirectory(const QString &path, QString *error)
{
    if (!step(error))
        return false;
    FileDescriptor dir;
    dir.fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Flushing a file does not secure its name; new and renamed entries last through a crash once
    // their folder is flushed.
    if (dir.fd < 0 || ::fsync(dir.fd) != 0)
        return fail(error, QStringLiteral("Cannot flush folder"), path);
    trace(QStringLiteral("flushed ") + path);
    return true;
}

bool FileOperations::syncFileSystem(const QString &path, QString *error)
{
    if (!step(error))
        return false;
    FileDescriptor dir;
    dir.fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (dir.fd < 0 || ::syncfs(dir.fd) != 0)
        return fail(error, QStringLiteral("Cannot flush"), path);
    return true;
}

bool FileOperations::removeRecursively(const QString &path, QString *error)
{
    return removeNative(native(path), error);
}

// Works on the raw bytes of names, so entries whose names are no valid text still go.
bool FileOperations::removeNative(const QByteArray &path, QString *error)
{
    struct stat info;
    // An entry that is already gone counts as removed. A link to a folder is not followed, so it
    // is unlinked below and its target stays.
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? true : fail(error, QStringLiteral("Cannot remove"), QFile::decodeName(path));
    if (S_ISDIR(info.st_mode)) {
        DIR *dir = ::opendir(path.constData());
        if (!dir)
            return fail(error, QStringLiteral("Cannot read folder"), QFile::decodeName(path));
        // Names are gathered and the folder closed before anything is removed, so entries do not
        // vanish under readdir and deep trees do not hold one open descriptor per level.
        QList<QByteArray> names;
        while (dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(QByteArray(entry->d_name));
        }
        ::closedir(dir);
        for (const QByteArray &name : names)
            if (!removeNative(path + '/' + name, error))
                return false;
        // Counted after the children: a folder with two files takes three operations. The first
        // failure ends the removal and leaves the rest in place.
        if (!step(error))
            return false;
        if (::rmdir(path.constData()) != 0)
            return fail(error, QStringLiteral("Cannot remove folder"), QFile::decodeName(path));
        return true;
    }
    if (!step(error))
        return false;
    if (::unlink(path.constData()) != 0)
        return fail(error, QStringLiteral("Cannot remove"), QFile::decodeName(path));
    return true;
}
