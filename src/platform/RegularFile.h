#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

// Opens files that may be outside input (a package's records and thumbnails, files to import)
// only when they are regular files. Opening a FIFO for reading waits for a writer, and a device
// may never end; the check is made on the opened file itself, so nothing can be swapped in
// between the check and the read.
namespace RegularFile {
// Opens `file` read-only on the regular file at `path` (symbolic links are followed). False,
// with `file` closed, for anything else or on failure; then `error` (when given) says why.
// `mode` may add flags such as QIODevice::Unbuffered to reading.
bool open(QFile &file, const QString &path, QString *error = nullptr, QIODevice::OpenMode mode = QIODevice::ReadOnly);
// The same for a path given as the file system's bytes, which need not be valid UTF-8.
bool openRaw(QFile &file, const QByteArray &rawPath, QString *error = nullptr,
             QIODevice::OpenMode mode = QIODevice::ReadOnly);
// True when `path` names a regular file now.
bool isRegular(const QString &path);
} // namespace RegularFile
