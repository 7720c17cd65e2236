/*
 * Reads records, keyed archives whose root dictionary holds the data and two smaller entries, and
 * tests the data against a stored seal. The functions that need the data from a path first open it
 * with KeyedArchiveFile, which delivers the data in pieces. Only the NotInPlace status leads on to
 * read(), which unarchives the whole file; Unreadable ends the attempt at once.
 */
#include "store/StoredFileRecord.h"

#include "platform/archive/KeyedArchiveFile.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "store/Seal.h"

#include <QFileInfo>

namespace {
// The seal test of a record whose "data" was left on disk.
StoredFileRecord::State stateOfData(const KeyedArchiveFile &file, const QString &storedSeal,
                                    const QString &integrityText)
{
    // Each piece goes straight into the digest, so this function never gathers the data in one
    // buffer.
    Md5Digest digest;
    if (!file.readData([&digest](const char *bytes, qsizetype size) { digest.add(bytes, size); }))
        return StoredFileRecord::State::Unreadable; // the file shrank, grew or failed while it was read
    const std::optional<QString> seal = Seal::sealOfDigest(digest.hexText(), integrityText);
    // An empty stored seal counts as Altered, and so does a digest that failed, since sealOfDigest
    // then returns nothing.
    return !storedSeal.isEmpty() && seal && *seal == storedSeal ? StoredFileRecord::State::Valid
                                                                : StoredFileRecord::State::Altered;
}

QLatin1StringView dataName()
{
    return QLatin1StringView("data");
}
} // namespace

std::optional<StoredFileRecord> StoredFileRecord::read(const QString &path)
{
    const PlistValue root = KeyedUnarchiver::unarchiveObjectWithFile(path);
    // The accessors look entries up by key, so a root of another type is refused here.
    if (!root.isDictionary())
        return std::nullopt;
    return StoredFileRecord(root);
}

PlistValue StoredFileRecord::rootObject(const QByteArray &data, const QByteArray &quickLook, const QByteArray &fileIcon)
{
    return PlistValue(PlistDictionary{{dataKey(), PlistValue(data)},
                                      {quickLookKey(), PlistValue(quickLook)},
                                      {fileIconKey(), PlistValue(fileIcon)}},
                      false);
}

std::optional<QByteArray> StoredFileRecord::data() const
{
    const PlistValue value = m_root[dataKey()];
    // Nothing means the entry is absent or of another type; an entry with zero bytes still comes
    // back as an empty array.
    if (!value.isData())
        return std::nullopt;
    return value.data();
}

QByteArray StoredFileRecord::quickLookData() const
{
    // Unlike data(), there is no type check here, so a missing entry is not reported as nothing.
    return m_root[quickLookKey()].data();
}

QByteArray StoredFileRecord::fileIconData() const
{
    return m_root[fileIconKey()].data();
}

StoredFileRecord::State StoredFileRecord::test(const QString &storedSeal, const QString &integrityText) const
{
    // An empty seal becomes a missing one, which never matches; this keeps the result the same as
    // in stateOfData.
    const std::optional<QString> seal = storedSeal.isEmpty() ? std::nullopt : std::optional<QString>(storedSeal);
    return Seal::dataMatchesSeal(data(), seal, integrityText) ? State::Valid : State::Altered;
}

StoredFileRecord::State StoredFileRecord::test(const std::optional<QString> &path, const QString &storedSeal,
                                               const QString &integrityText)
{
    // Settled first, so that Unreadable below is kept for a path where something exists but cannot
    // be read as a record.
    if (!path || !QFileInfo::exists(*path))
        return State::Missing;
    KeyedArchiveFile file;
    switch (file.open(*path, dataName())) {
    case KeyedArchiveFile::Status::Unreadable:
        return State::Unreadable;
    case KeyedArchiveFile::Status::Ready:
        return stateOfData(file, storedSeal, integrityText);
    case KeyedArchiveFile::Status::NotInPlace:
        break;
    }
    const std::optional<StoredFileRecord> record = read(*path);
    if (!record)
        return State::Unreadable;
    return record->test(storedSeal, integrityText);
}

std::optional<StoredFileRecord> StoredFileRecord::readValidWithoutData(const QString &path, const QString &storedSeal,
                                                                       const QString &integrityText)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    KeyedArchiveFile file;
    switch (file.open(path, dataName())) {
    case KeyedArchiveFile::Status::Unreadable:
        return std::nullopt;
    case KeyedArchiveFile::Status::Ready:
        // The seal is checked before the root is handed out. Altered and Unreadable both end as
        // nothing, so a caller who needs the reason must use test.
        if (stateOfData(file, storedSeal, integrityText) != State::Valid)
            return std::nullopt;
        return StoredFileRecord(file.root());
    case KeyedArchiveFile::Status::NotInPlace:
        break;
    }
    const std::optional<StoredFileRecord> record = read(path);
    if (!record || record->test(storedSeal, integrityText) != State::Valid)
        return std::nullopt;
    PlistDictionary rest = record->m_root.toDictionary();
    // The data can go only now, because the test above hashes it. The returned record answers
    // data() with nothing, while its other entries stay.
    rest.remove(dataKey());
    return StoredFileRecord(PlistValue(rest, false));
}

// No seal is compared here: the bytes come back even if test would call the record Altered.
std::optional<QByteArray> StoredFileRecord::dataOf(const QString &path)
{
    KeyedArchiveFile file;
    switch (file.open(path, dataName())) {
    case KeyedArchiveFile::Status::Unreadable:
        return std::nullopt;
    case KeyedArchiveFile::Status::Ready: {
        QByteArray bytes;
        // Room for the full size is reserved up front, so that appending piece by piece need not
        // keep growing the buffer. If reading fails midway, the partial bytes are dropped.
        bytes.reserve(qsizetype(file.dataSize()));
        if (!file.readData([&bytes](const char *piece, qsizetype size) { bytes.append(piece, size); }))
            return std::nullopt;
        return bytes;
    }
    case KeyedArchiveFile::Status::NotInPlace:
        break;
    }
    const std::optional<StoredFileRecord> record = read(path);
    const std::optional<QByteArray> data = record ? record->data() : std::nullopt;
    // The whole file's buffer ends with the record: hand out bytes of their own.
    return data ? std::optional<QByteArray>(QByteArray(data->constData(), data->size())) : std::nullopt;
}
