/*
 * Both overloads end in one QSaveFile, which the caller's function fills and commit() then puts in
 * place of the target.
 */
#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace AtomicFile {

bool write(const QString &path, const std::function<bool(QIODevice &device)> &fill, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!fill(file)) {
        // The reason first: cancelling replaces it with its own.
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    // Also false when an earlier write on the device failed, even though `fill` answered true.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    // A short write, say 7 of 10 bytes, counts as failure.
    return write(
        path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, error);
}

} // namespace AtomicFile
