#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Writes a file whole or not at all: the contents go to a temporary file beside it, which
// replaces the file only once everything is written (QSaveFile). On failure the previous file
// is left as it was and `error` (when given) holds the device's reason.
namespace AtomicFile {
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same for contents produced on the open device by `fill`; when it answers false nothing
// is replaced.
bool write(const QString &path, const std::function<bool(QIODevice &device)> &fill, QString *error = nullptr);
} // namespace AtomicFile
