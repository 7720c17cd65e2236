#pragma once

#include "platform/archive/PlistValue.h"

#include <QFile>
#include <QLatin1StringView>
#include <functional>
#include <memory>

// A keyed archive on disk whose root dictionary holds one large data value, as a stored file
// record holds a whole document under "data". Everything but that value is read and decoded as
// usual; the value itself stays on disk and is read in pieces, so hashing a record of hundreds
// of MB holds one piece of it at a time (a small record is read at once). Nothing of the file is mapped: a file that
// another program truncates meanwhile gives a short read, never a SIGBUS.
//
// The value is located with positioned reads (trailer, offset table, top object, the root's
// keys), every offset and length checked against the file's size by BinaryPlistReader; the
// archive around it is then decoded by KeyedUnarchiver, which must find the very same value.
class KeyedArchiveFile
{
public:
    enum class Status {
        Ready,      // decoded; the value lies in the file at dataOffset(), dataSize() bytes long
        Unreadable, // no regular file, a failed or short read, or the file's size changed meanwhile
        NotInPlace, // no data value under the key could be located (a malformed or unusual
                    // archive, or none at all): read the file whole to learn what it holds
    };

    // A file up to this size is read in one go and hashed from memory: for small files the
    // locator's little reads and a second pass over the file cost more than they save.
    static constexpr qint64 DefaultWholeReadLimit = qint64(8) << 20;

    explicit KeyedArchiveFile(qint64 wholeReadLimit = DefaultWholeReadLimit) : m_wholeReadLimit(wholeReadLimit) {}
    KeyedArchiveFile(const KeyedArchiveFile &) = delete;
    KeyedArchiveFile &operator=(const KeyedArchiveFile &) = delete;

    Status open(const QString &path, QLatin1StringView key);

    // The decoded root dictionary without `key`; nil unless open() answered Ready.
    const PlistValue &root() const { return m_root; }
    qint64 dataOffset() const { return m_dataOffset; }
    qint64 dataSize() const { return m_dataSize; }

    // Hands the value's bytes to `sink` in order, at most `pieceSize` bytes at a time. False on
    // a read error, when the file ends early or when its size changed since open().
    using Sink = std::function<void(const char *bytes, qsizetype size)>;
    bool readData(const Sink &sink, qsizetype pieceSize = qsizetype(1) << 20) const;

private:
    class Locator;
    bool sizeUnchanged() const;

    const qint64 m_wholeReadLimit;
    QFile m_file;
    qint64 m_fileSize = 0;
    std::shared_ptr<const char> m_image; // the whole file, when it was small enough to read at once
    PlistValue m_root;
    qint64 m_dataOffset = 0;
    qint64 m_dataSize = 0;
};
