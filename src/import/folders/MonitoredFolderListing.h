#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// Which files of a watched folder are new for a group: the regular, visible files directly
// inside the folder whose file number no document of the group carries. Safe on any thread;
// it touches no model object, so the caller gathers the group's file numbers first.
class MonitoredFolderListing
{
public:
    // Paths as the file system has them (names need not be UTF-8), in byte order of the names.
    // A folder that is gone or unreadable gives no paths.
    static QList<QByteArray> importFilePathsForFolder(const QByteArray &folderPath,
                                                      const QSet<QString> &existingFileIDs);
};
