/*
 * Lists a folder's visible names, sorts them, and keeps the paths of regular files whose inode
 * number is not in the given set. The folder is opened once and its descriptor serves both the
 * listing and the status calls.
 */
#include "import/folders/MonitoredFolderListing.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hands the open descriptor back through `folder`. A value of 0 or more is the caller's to close,
// even when the list of names is empty.
QList<QByteArray> visibleNames(const QByteArray &folderPath, int *folder)
{
    QList<QByteArray> names;
    *folder = open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (*folder < 0)
        return names;
    // closedir() closes the descriptor it was given, so the listing gets a duplicate and the
    // original stays usable for fstatat().
    DIR *listing = fdopendir(dup(*folder));
    if (!listing)
        return names;
    while (const dirent *entry = readdir(listing)) {
        // Hidden files (and "." and "..") are not swept.
        if (entry->d_name[0] != '.')
            names.append(QByteArray(entry->d_name));
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QList<QByteArray> MonitoredFolderListing::importFilePathsForFolder(const QByteArray &folderPath,
                                                                   const QSet<QString> &existingFileIDs)
{
    QList<QByteArray> result;
    if (folderPath.isEmpty())
        return result;
    int folder = -1;
    const QList<QByteArray> names = visibleNames(folderPath, &folder);
    if (folder < 0)
        return result;
    const QByteArray prefix = folderPath.endsWith('/') ? folderPath : folderPath + '/';
    // Gathered once per folder, not once per file: the skip test stays linear.
    qInfo("existingIDsinGroupE: (%s)", qPrintable(QStringList(existingFileIDs.values()).join(QStringLiteral(", "))));
    for (const QByteArray &name : names) {
        const QByteArray path = prefix + name;
        struct stat status
        {};
        QString fileNumber;
        // Flag 0 follows symbolic links: a link to a regular file counts as a file and carries its
        // target's inode number.
        if (fstatat(folder, name.constData(), &status, 0) != 0) {
            const int error = errno;
            // Gone since the listing (or a dangling link): nothing to import.
            qInfo("fileID ERROR: %s", std::strerror(error));
            if (error == ENOENT)
                continue;
            // With any other error the file is still offered, unless the set itself contains "0".
            fileNumber = QStringLiteral("0");
        } else {
            // Folders, packages (folders too), pipes and devices are not files to archive.
            if (!S_ISREG(status.st_mode))
                continue;
            // Decimal text, to match the form of the set: inode 1234 becomes "1234".
            fileNumber = QString::asprintf("%lu", static_cast<unsigned long>(status.st_ino));
        }
        if (existingFileIDs.contains(fileNumber)) {
            qInfo("SKIP FILE: %s", path.constData());
            continue;
        }
        result.append(path);
        qInfo("IMPORT FILE: %s", path.constData());
    }
    close(folder);
    return result;
}
