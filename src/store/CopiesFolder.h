#pragma once

#include <QByteArray>
#include <QString>

// The folder of plain copies of stored files (preview and drag-out copies): "Kalvento" in the
// user's caches folder ($XDG_CACHE_HOME, else ~/.cache). Copies are named "<name>.<extension>".
class CopiesFolder
{
public:
    // The folder's path, created with any missing parents when it does not exist.
    static QString applicationSupportDirectory();
    // "<name>.<extension>"; a file without extension ends in a full stop.
    static QString copyName(const QString &name, const QString &extension);
    // The copy's path in the folder, or the empty text when the name would not stay in it.
    static QString copyPath(const QString &name, const QString &extension);
};
