/*
 * Examines, lists and converts paths as raw bytes, keeping no state between calls. Files are told
 * apart with stat(), folders are read with opendir(), and URI lists are taken apart by hand, so no
 * path passes through QString on the way. For an absolute path the two URI functions undo each
 * other.
 */
#include "platform/LocalFiles.h"

#include <QSet>
#include <QString>
#include <QSysInfo>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Extensions of directories that file managers and the systems archives come from treat as one
// document.
const QSet<QByteArray> &packageExtensions()
{
    // All in lower case, because the lookup lowers the extension first: "Letter.RTFD" is found as
    // "rtfd".
    static const QSet<QByteArray> extensions{"kvtdoc",    "app",           "bundle", "framework",   "plugin",    "kext",
                                             "pkg",       "mpkg",          "rtfd",   "pages",       "numbers",   "key",
                                             "xcarchive", "photoslibrary", "wdgt",   "qlgenerator", "mdimporter"};
    return extensions;
}

bool isThisHost(const QByteArray &host)
{
    return host.isEmpty() || host == "localhost" || host == QSysInfo::machineHostName().toUtf8();
}

} // namespace

LocalFiles::Kind LocalFiles::kindAt(const QByteArray &path)
{
    struct stat status = {};
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0)
        return Kind::Missing;
    if (S_ISREG(status.st_mode))
        return Kind::RegularFile;
    if (S_ISDIR(status.st_mode))
        return Kind::Directory;
    return Kind::Other;
}

bool LocalFiles::isFilePackageAtPath(const QByteArray &path)
{
    QByteArray name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf('.');
    // A dot at 0 is a hidden name such as ".app", and -1 means no dot; neither has an extension,
    // and both are settled before stat() is called.
    if (dot <= 0 || kindAt(path) != Kind::Directory)
        return false;
    return packageExtensions().contains(name.mid(dot + 1).toLower());
}

QList<QByteArray> LocalFiles::contentsOfFolder(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *directory = folder.isEmpty() ? nullptr : ::opendir(folder.constData());
    if (!directory)
        return names;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        // This test also drops "." and "..", which readdir() reports.
        if (!name.isEmpty() && name.front() != '.')
            names.append(name);
    }
    ::closedir(directory);
    // readdir() promises no order. The prefix added below is the same for all names, so it leaves
    // this order as it is.
    std::sort(names.begin(), names.end());
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    for (QByteArray &name : names)
        name.prepend(prefix);
    return names;
}

QList<QByteArray> LocalFiles::pathsFromUriList(const QByteArray &uriList)
{
    QList<QByteArray> paths;
    for (QByteArray line : uriList.split('\n')) {
        // Lines of a URI list end in CR LF; trimming removes the CR that the split leaves behind.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || !line.toLower().startsWith("file:"))
            continue;
        QByteArray rest = line.mid(5);
        if (rest.startsWith("//")) {
            const qsizetype slash = rest.indexOf('/', 2);
            if (slash < 0 || !isThisHost(QByteArray::fromPercentEncoding(rest.mid(2, slash - 2))))
                continue;
            rest = rest.mid(slash);
        }
        // A query or fragment is no part of a local path; a '#' or '?' in a name is encoded.
        const qsizetype cut = std::min<qsizetype>(rest.indexOf('?') < 0 ? rest.size() : rest.indexOf('?'),
                                                  rest.indexOf('#') < 0 ? rest.size() : rest.indexOf('#'));
        // Decoding comes after the cut, so "%23" in a name becomes '#' without ending the path.
        const QByteArray path = QByteArray::fromPercentEncoding(rest.left(cut));
        // A decoded NUL would end the path early in C calls such as stat(), so the entry is left
        // out.
        if (path.startsWith('/') && !path.contains('\0'))
            paths.append(path);
    }
    return paths;
}

QByteArray LocalFiles::uriForPath(const QByteArray &path)
{
    return "file://" + path.toPercentEncoding("/");
}

QByteArray LocalFiles::lastPathComponent(const QByteArray &path)
{
    QByteArray trimmed = path;
    // Stops at one byte, so "/" and "//" both end as "/", whose last component is then empty.
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}
