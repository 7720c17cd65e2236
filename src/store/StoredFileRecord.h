#pragma once

#include "platform/archive/PlistValue.h"

#include <QByteArray>
#include <QString>
#include <optional>

// One stored file record: the file "Files/<uniqueID>/<name>" of a package, a keyed archive of
// {"data": the file's bytes, "quickLook": the thumbnail, "fileIcon": the icon}. read() holds the
// whole file in memory, and data() is a view into it, kept alive as long as this record (or a
// copy) lives; the seal test leaves "data" on disk and hashes it in pieces (KeyedArchiveFile).
class StoredFileRecord
{
public:
    // What a test of a record against its seal found.
    enum class State {
        Valid,      // the seal of "data" equals the stored seal
        Missing,    // no file there, or a path that leaves the package
        Unreadable, // a file that is no record
        Altered,    // "data" missing, or its seal differs
    };

    static QString dataKey() { return QStringLiteral("data"); }
    static QString quickLookKey() { return QStringLiteral("quickLook"); }
    static QString fileIconKey() { return QStringLiteral("fileIcon"); }

    // Nothing when there is no regular file at `path` or it does not hold a dictionary.
    static std::optional<StoredFileRecord> read(const QString &path);
    // The record at `path` without its "data", when that matches `storedSeal` (hashed where it
    // lies in the file); nothing when it is missing, unreadable or does not match.
    static std::optional<StoredFileRecord> readValidWithoutData(const QString &path, const QString &storedSeal,
                                                                const QString &integrityText);
    // The record's "data" bytes, read once into memory of their own; nothing without a readable
    // record or "data".
    static std::optional<QByteArray> dataOf(const QString &path);
    // The root object the import archives.
    static PlistValue rootObject(const QByteArray &data, const QByteArray &quickLook, const QByteArray &fileIcon);

    // Nothing when the record has no "data".
    std::optional<QByteArray> data() const;
    // Empty when absent.
    QByteArray quickLookData() const;
    QByteArray fileIconData() const;

    // The record at `path` (nothing: a path that could not be formed) against `storedSeal`.
    // The record is decoded without its "data", which is hashed from the file in pieces; a
    // record too unusual to be read that way is read whole, with the same outcome.
    static State test(const std::optional<QString> &path, const QString &storedSeal, const QString &integrityText);
    // The same for a record already read.
    State test(const QString &storedSeal, const QString &integrityText) const;

private:
    explicit StoredFileRecord(const PlistValue &root) : m_root(root) {}
    PlistValue m_root;
};
