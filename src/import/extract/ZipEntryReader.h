#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads single entries of a zip file, never more than a fixed number of uncompressed bytes,
// whatever the archive's directory claims: a small file may inflate to gigabytes.
class ZipEntryReader
{
public:
    static std::optional<QByteArray> read(const QString &zipPath, const char *entryName, qint64 maxBytes);
};
