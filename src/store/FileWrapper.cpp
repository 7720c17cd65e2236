/*
 * Models a file, folder or link as a tree of shared nodes that live in memory, on disk or partly
 * in both. Nodes made from a path hold only that path at first: folders are listed when their
 * children are asked for, and contents and link targets are read at each request. Adding and
 * removing children changes the tree in memory, and `writeToPath` hands it to the package writer.
 * `adopt` then ties a tree to a place on disk and lets go of the contents held in memory.
 */
#include "store/FileWrapper.h"

#include "store/PackagePath.h"
#include "store/PackageWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Counts attempts to read contents from disk; contents answered from memory are not included.
std::atomic<quint64> g_contentsReads{0};
} // namespace

std::shared_ptr<FileWrapper> FileWrapper::initDirectoryWithFileWrappers(const Children &children)
{
    std::shared_ptr<FileWrapper> wrapper(new FileWrapper(Kind::Directory));
    for (auto it = children.begin(); it != children.end(); ++it) {
        // Null children and keys that are no plain file name are skipped silently, so the result
        // may hold fewer entries than were passed.
        if (!it.value() || !PackagePath::isPlainFileName(it.key()))
            continue;
        // The children are shared, not copied: their file name changes for every other holder too.
        // A preferred name already set is kept.
        it.value()->m_filename = it.key();
        if (it.value()->m_preferredFilename.isEmpty())
            it.value()->m_preferredFilename = it.key();
        wrapper->m_children.insert(it.key(), it.value());
    }
    return wrapper;
}

std::shared_ptr<FileWrapper> FileWrapper::initRegularFileWithContents(const QByteArray &contents)
{
    std::shared_ptr<FileWrapper> wrapper(new FileWrapper(Kind::RegularFile));
    wrapper->m_contents = contents;
    // Marks the bytes as present even when they are empty; otherwise an empty file would be looked
    // up on disk.
    wrapper->m_hasContents = true;
    return wrapper;
}

std::shared_ptr<FileWrapper> FileWrapper::initSymbolicLinkWithDestination(const QString &destination)
{
    std::shared_ptr<FileWrapper> wrapper(new FileWrapper(Kind::SymbolicLink));
    wrapper->m_linkDestination = destination;
    return wrapper;
}

std::shared_ptr<FileWrapper> FileWrapper::initWithPath(const QString &path, QString *error)
{
    // An absolute path keeps later lazy reads independent of the working directory. Cleaning drops
    // a trailing slash, which would make lstat follow a link and leave the file name empty.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat info;
    if (::lstat(QFile::encodeName(absolute).constData(), &info) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    // The mode is translated to the type readdir reports, so that the root and listed entries are
    // built by the same function.
    unsigned char type = DT_UNKNOWN;
    if (S_ISDIR(info.st_mode))
        type = DT_DIR;
    else if (S_ISREG(info.st_mode))
        type = DT_REG;
    else if (S_ISLNK(info.st_mode))
        type = DT_LNK;
    std::shared_ptr<FileWrapper> wrapper = wrapperForEntry(absolute, type);
    if (!wrapper && error)
        *error = QStringLiteral("Not a file or folder");
    if (wrapper) {
        wrapper->m_filename = QFileInfo(absolute).fileName();
        wrapper->m_preferredFilename = wrapper->m_filename;
    }
    return wrapper;
}

std::shared_ptr<FileWrapper> FileWrapper::wrapperForEntry(const QString &path, unsigned char type)
{
    // Some file systems leave the type out of a directory entry, so it is looked up here.
    if (type == DT_UNKNOWN) {
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return nullptr;
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : S_ISLNK(info.st_mode) ? DT_LNK : 0;
    }
    std::shared_ptr<FileWrapper> wrapper;
    switch (type) {
    case DT_DIR:
        wrapper = FileWrapper::initDirectoryWithFileWrappers();
        break;
    case DT_REG:
        wrapper = FileWrapper::initRegularFileWithContents(QByteArray());
        break;
    case DT_LNK:
        wrapper = FileWrapper::initSymbolicLinkWithDestination(QString());
        break;
    default:
        // Sockets, FIFOs and devices have no wrapper; the caller gets null.
        return nullptr;
    }
    wrapper->m_diskPath = path;
    // The node was built with empty values just above; clearing the flags turns it into one whose
    // contents or children are fetched through `m_diskPath` when needed.
    wrapper->m_hasContents = false;
    wrapper->m_listed = type != DT_DIR;
    return wrapper;
}

void FileWrapper::listDirectory()
{
    if (m_listed)
        return;
    // A folder is read once at most; entries that appear on disk later are not picked up.
    m_listed = true;
    const QByteArray nativePath = QFile::encodeName(m_diskPath);
    DIR *dir = ::opendir(nativePath.constData());
    if (!dir)
        return;
    while (dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        // A name that does not survive the trip through text cannot be addressed again; leave it be.
        if (QFile::encodeName(name) != QByteArray(entry->d_name))
            continue;
        if (PackageWriter::isTemporaryName(name)) {
            // Left by an interrupted save: the next save removes it.
            m_diskNames.insert(name);
            continue;
        }
        // The path is built from the parent's, so the child can read itself later without knowing
        // its parent.
        std::shared_ptr<FileWrapper> child = wrapperForEntry(m_diskPath + QLatin1Char('/') + name, entry->d_type);
        if (!child)
            continue;
        child->m_filename = name;
        child->m_preferredFilename = name;
        m_children.insert(name, child);
        // Records what lay on disk, separately from `m_children`, which later additions and
        // removals change.
        m_diskNames.insert(name);
    }
    ::closedir(dir);
}

FileWrapper::Children FileWrapper::fileWrappers()
{
    if (m_kind != Kind::Directory)
        return {};
    listDirectory();
    // The map is a copy, so changing it leaves this folder alone, but the wrappers in it are the
    // same objects.
    return m_children;
}

std::shared_ptr<FileWrapper> FileWrapper::fileWrapperNamed(const QString &name)
{
    if (m_kind != Kind::Directory)
        return nullptr;
    listDirectory();
    // An unknown name gives null.
    return m_children.value(name);
}

QString FileWrapper::uniqueVariant(const QString &name, const Children &taken)
{
    if (!taken.contains(name))
        return name;
    // With `photo.jpg` taken the result is `photo 2.jpg`, then `photo 3.jpg`. Only the last dot
    // counts, so `a.tar.gz` gives `a.tar 2.gz`; a leading dot starts no suffix, so `.profile`
    // gives `.profile 2`.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2%3").arg(base).arg(n).arg(suffix);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QString FileWrapper::addFileWrapper(const std::shared_ptr<FileWrapper> &child)
{
    // An empty result means that nothing was added. Only the folder itself is refused as its own
    // child; deeper cycles are not looked for.
    if (m_kind != Kind::Directory || !child || child.get() == this)
        return QString();
    const QString preferred = child->m_preferredFilename.isEmpty() ? child->m_filename : child->m_preferredFilename;
    // Temporary names are refused because `listDirectory` leaves them out of the children, so such
    // a file would be missing when read back.
    if (!PackagePath::isPlainFileName(preferred) || PackageWriter::isTemporaryName(preferred))
        return QString();
    // Must come before the name is chosen, so that entries still unread on disk count as taken.
    listDirectory();
    const QString name = uniqueVariant(preferred, m_children);
    // The preferred name stays as it was and may differ from this one after a clash.
    child->m_filename = name;
    m_children.insert(name, child);
    return name;
}

QString FileWrapper::addRegularFileWithContents(const QByteArray &contents, const QString &preferredFilename)
{
    std::shared_ptr<FileWrapper> child = initRegularFileWithContents(contents);
    child->setPreferredFilename(preferredFilename);
    return addFileWrapper(child);
}

void FileWrapper::removeFileWrapper(const std::shared_ptr<FileWrapper> &child)
{
    if (m_kind != Kind::Directory || !child)
        return;
    listDirectory();
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        // Compared by identity, not by name or contents; an equal but separate wrapper is not
        // removed.
        if (it.value() == child) {
            m_children.erase(it);
            return;
        }
    }
}

QByteArray FileWrapper::regularFileContents() const
{
    if (m_kind != Kind::RegularFile)
        return QByteArray();
    // Contents in memory win over the disk. Bytes read below are not kept, so each further call
    // reads the file again.
    if (m_hasContents)
        return m_contents;
    if (m_diskPath.isEmpty())
        return QByteArray();
    ++g_contentsReads;
    // Non-blocking until it is known to be a regular file: opening a FIFO would wait for a writer.
    const int fd = ::open(QFile::encodeName(m_diskPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return QByteArray();
    QFile file;
    QByteArray bytes;
    struct stat info;
    // The open descriptor is checked rather than the path, so the answer concerns the very file
    // being read. F_SETFL then clears the non-blocking flag before the read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fcntl(fd, F_SETFL, O_RDONLY) == 0 &&
        file.open(fd, QIODevice::ReadOnly)) {
        bytes = file.readAll();
        // A null array stands for failure, so an empty file is given a non-null empty one.
        if (bytes.isNull())
            bytes = QByteArray("");
    }
    // QFile does not own a descriptor passed to `open`, so it is closed separately afterwards.
    file.close();
    ::close(fd);
    return bytes;
}

QString FileWrapper::symbolicLinkDestination() const
{
    if (m_kind != Kind::SymbolicLink || m_diskPath.isEmpty())
        return m_linkDestination;
    char buffer[4096];
    // readlink adds no terminating NUL, so the length bounds the text; a failed read gives an
    // empty string.
    const ssize_t length = ::readlink(QFile::encodeName(m_diskPath).constData(), buffer, sizeof buffer);
    return length > 0 ? QFile::decodeName(QByteArray(buffer, int(length))) : QString();
}

bool FileWrapper::writeToPath(const QString &path, QString *error)
{
    // Needs a wrapper held by a shared_ptr, as the init functions return it.
    return PackageWriter::write(shared_from_this(), path, error);
}

quint64 FileWrapper::contentsReadCount()
{
    return g_contentsReads;
}

void FileWrapper::adopt(const QString &path)
{
    // `path` must already hold what this node describes, since from here on contents are read from
    // there.
    m_diskPath = path;
    switch (m_kind) {
    case Kind::RegularFile:
        m_contents = QByteArray();
        m_hasContents = false;
        break;
    case Kind::SymbolicLink:
        break;
    case Kind::Directory:
        // The children are known already; listing again would put new objects in place of the ones
        // callers hold.
        m_listed = true;
        m_diskNames.clear();
        for (auto it = m_children.begin(); it != m_children.end(); ++it) {
            // The path is built from the key in the map, the name in use, and not from the
            // preferred name.
            it.value()->adopt(path + QLatin1Char('/') + it.key());
            m_diskNames.insert(it.key());
        }
        break;
    }
}
